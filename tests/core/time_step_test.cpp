/*
 * Tests advance_jd, which moves a Julian date in TT by n steps of one kind. Calendar kinds are
 * counted on the UT calendar, and fixed kinds add a set number of days. Huge counts stop at
 * MAX_SINGLE_STEPS, out-of-range kinds and non-finite times come back unchanged, and
 * TIME_STEP_KEYS follow the kind order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/julian_date.h"
#include "core/time_scales.h"
#include "core/time_step.h"

namespace {

// Turns a UT calendar time into a TT Julian date, the form advance_jd takes.
double tt_of(int year, int month, int day, int hour, int minute, double second) {
    return jd_ut_to_tt(calendar_to_jd(year, month, day, hour, minute, second));
}

void expect_ut_date(double jd_tt, int year, int month, int day, int hour, int minute) {
    // The 1e-7 days (about 9 ms) keep a time on the exact minute from showing as the previous
    // minute when the round trip through TT lands just below it.
    const date_time d = jd_to_calendar(jd_tt_to_ut(jd_tt) + 1e-7);  // past any rounding below the minute
    EXPECT_EQ(d.year, year);
    EXPECT_EQ(d.month, month);
    EXPECT_EQ(d.day, day);
    EXPECT_EQ(d.hour, hour);
    EXPECT_EQ(d.minute, minute);
}

// The cases show how calendar steps work. January 31 plus a month rolls over to March 3, and
// 2004-02-29 plus a year gives 2005-03-01. A day from 1582-10-04 reaches 10-15, across the
// calendar switch, and back again. Years before year 1 are astronomical, so -500 minus 300 years
// is -800.
TEST(TimeStep, CalendarStepsAreTakenInUniversalTime) {
    struct Case {
        int from[5];
        int n, kind;
        int to[5];
    } cases[] = {
        {{2001, 1, 31, 6, 0}, 1, TIMESTEP_1MONTH, {2001, 3, 3, 6, 0}},
        {{2004, 2, 29, 6, 0}, 1, TIMESTEP_1YEAR, {2005, 3, 1, 6, 0}},
        {{1582, 10, 4, 6, 0}, 1, TIMESTEP_1DAY, {1582, 10, 15, 6, 0}},
        {{1582, 10, 15, 6, 0}, -1, TIMESTEP_1DAY, {1582, 10, 4, 6, 0}},
        {{1582, 10, 1, 6, 0}, 2, TIMESTEP_1WEEK, {1582, 10, 25, 6, 0}},
        {{2001, 1, 1, 23, 30}, 1, TIMESTEP_1HOUR, {2001, 1, 2, 0, 30}},
        {{2001, 1, 1, 22, 30}, 1, TIMESTEP_4HOURS, {2001, 1, 2, 2, 30}},
        {{2001, 3, 1, 0, 0}, -1, TIMESTEP_1MIN, {2001, 2, 28, 23, 59}},
        {{2001, 3, 1, 0, 5}, -1, TIMESTEP_10MIN, {2001, 2, 28, 23, 55}},
        {{1999, 12, 31, 23, 59}, 6, TIMESTEP_10SEC, {2000, 1, 1, 0, 0}},
        {{-500, 6, 1, 12, 0}, -3, TIMESTEP_100YEARS, {-800, 6, 1, 12, 0}},
        {{1900, 2, 28, 12, 0}, 10, TIMESTEP_10YEARS, {2000, 2, 28, 12, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from[0] << "-" << c.from[1] << "-" << c.from[2] << " kind " << c.kind);
        const double start = tt_of(c.from[0], c.from[1], c.from[2], c.from[3], c.from[4], 0);
        expect_ut_date(advance_jd(start, c.n, c.kind), c.to[0], c.to[1], c.to[2], c.to[3], c.to[4]);
    }
}

// n steps are n single steps: one month at a time from January 31 gives March 3, April 3, May 3.
TEST(TimeStep, RepeatedStepsAreSingleSteps) {
    const double start = tt_of(2001, 1, 31, 12, 0, 0);
    double t = start;
    // Each pair is a month and a day, every one at 12:00 UT.
    const int expected_days[3][2] = {{3, 3}, {4, 3}, {5, 3}};
    for (const auto& e : expected_days) {
        t = advance_jd(t, 1, TIMESTEP_1MONTH);
        expect_ut_date(t, 2001, e[0], e[1], 12, 0);
    }
    EXPECT_NEAR(advance_jd(start, 3, TIMESTEP_1MONTH), t, 1e-9);
    // Going back three months from May 3 gives February 3, not January 31: a step keeps the
    // current day of the month and has no memory of the one before the rollover.
    EXPECT_NEAR(advance_jd(t, -3, TIMESTEP_1MONTH), tt_of(2001, 2, 3, 12, 0, 0), 1e-9);
}

TEST(TimeStep, FixedSteps) {
    const double t = 2451545.0;
    EXPECT_EQ(advance_jd(t, 0, TIMESTEP_1DAY), t);
    // A sidereal day is 1 / 1.0027379 days, and the result must match that quotient exactly.
    EXPECT_EQ(advance_jd(t, 5, TIMESTEP_1_SIDEREAL_DAY), t + 5 / 1.0027379);
    EXPECT_EQ(advance_jd(t, -2, TIMESTEP_1_SIDEREAL_DAY), t - 2 / 1.0027379);
    // Kinds 13 and -1 are outside the known kinds and leave the time as it is.
    EXPECT_NEAR(advance_jd(t, 3, 13), t, 1e-9);
    EXPECT_NEAR(advance_jd(t, 3, -1), t, 1e-9);
}

// A script or a peer can ask for any count; the single steps stop at the bound.
TEST(TimeStep, StepCountIsBounded) {
    const double t = 2451545.0;
    // Two billion one-second steps move the time by only MAX_SINGLE_STEPS seconds; the difference
    // in days is multiplied by 86400 to compare in seconds. INT_MIN is written as -2147483647 - 1
    // because 2147483648 does not fit in an int.
    EXPECT_NEAR((advance_jd(t, 2000000000, TIMESTEP_1SEC) - t) * 86400, MAX_SINGLE_STEPS, 1.0);
    EXPECT_NEAR((advance_jd(t, -2147483647 - 1, TIMESTEP_1SEC) - t) * 86400, -MAX_SINGLE_STEPS, 1.0);
}

// A step never turns a non-finite time into a date: it comes back as it is, for the time's entry
// points to refuse.
TEST(TimeStep, NonFiniteTimesStayAsTheyAre) {
    for (int kind = 0; kind < TIME_STEP_KIND_COUNT; ++kind) {
        EXPECT_TRUE(std::isnan(advance_jd(NAN, 3, kind))) << kind;
        EXPECT_EQ(advance_jd(HUGE_VAL, -2, kind), HUGE_VAL) << kind;
        EXPECT_EQ(advance_jd(-HUGE_VAL, 1, kind), -HUGE_VAL) << kind;
    }
}

TEST(TimeStep, KeysInKindOrder) {
    EXPECT_STREQ(TIME_STEP_KEYS[TIMESTEP_1SEC], "TIMESTEP_1SEC");
    EXPECT_STREQ(TIME_STEP_KEYS[TIMESTEP_1_SIDEREAL_DAY], "TIMESTEP_1_SIDEREAL_DAY");
    EXPECT_STREQ(TIME_STEP_KEYS[TIMESTEP_100YEARS], "TIMESTEP_100YEARS");
    // Thirteen keys, each stored in a fixed 30-char slot.
    EXPECT_EQ(sizeof(TIME_STEP_KEYS), 13u * 30u);
}

}  // namespace

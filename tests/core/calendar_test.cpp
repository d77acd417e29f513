/*
 * Tests the calendar and clock conversions: integer day numbers in the Gregorian and Julian
 * calendars, Julian dates with a time of day, the switch between calendars in October 1582,
 * rounding, calendar arithmetic and the system clock. Day numbers are compared with ERFA's
 * eraCal2jd and eraJd2cal, with published Julian dates, and with their own inverses across
 * millions of days. Months, days, hours and dates up to the int and double limits are fed in to
 * check that results stay finite and within valid calendar fields. The clock tests read the host's
 * wall clock around a real sleep.
 */
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <thread>

#include "core/calendar.h"
#include "core/julian_date.h"
#include "core/time_scales.h"

namespace {

TEST(Calendar, GregorianAgreesWithErfa) {
    // eraCal2jd accepts years from -4799 onward, so the sweep starts there.
    for (int year = -4799; year <= 3000; year += 7)
        for (int month = 1; month <= 12; ++month)
            for (int day : {1, 13, 28}) {
                double djm0, djm;
                ASSERT_EQ(eraCal2jd(year, month, day, &djm0, &djm), 0);
                // eraCal2jd splits the date at 0h into a zero point and a modified Julian date;
                // adding 0.5 gives the integer day number of that date's noon.
                EXPECT_EQ(double(gregorian_to_jdn(year, month, day)), djm0 + djm + 0.5)
                    << year << "-" << month << "-" << day;
            }
    // eraJd2cal works only from about day -68569 on, so the sweep starts there.
    for (int64_t jdn = -68569; jdn < 3000000; jdn += 997) {
        int iy, im, id;
        double fd;
        ASSERT_EQ(eraJd2cal(double(jdn), 0.0, &iy, &im, &id, &fd), 0);
        const calendar_date c = jdn_to_gregorian(int32_t(jdn));
        EXPECT_EQ(c.year, iy) << jdn;
        EXPECT_EQ(c.month, im) << jdn;
        EXPECT_EQ(c.day, id) << jdn;
    }
}

// Meeus, Astronomical Algorithms, chapter 7, and the textbook examples of the Julian calendar.
TEST(Calendar, PublishedJulianDates) {
    struct Case {
        int year, month, day, hour, minute;
        double second, jd;
    } cases[] = {
        {2000, 1, 1, 12, 0, 0, 2451545.0},     {1988, 6, 19, 12, 0, 0, 2447332.0},
        {1957, 10, 4, 19, 26, 24, 2436116.31}, {1600, 12, 31, 0, 0, 0, 2305812.5},
        {1582, 10, 15, 12, 0, 0, 2299161.0},   {1582, 10, 4, 12, 0, 0, 2299160.0},
        {837, 4, 10, 7, 12, 0, 2026871.8},     {333, 1, 27, 12, 0, 0, 1842713.0},
        {-122, 1, 1, 0, 0, 0, 1676497.5},      {-123, 12, 31, 0, 0, 0, 1676496.5},
        {-1000, 7, 12, 12, 0, 0, 1356001.0},   {-1000, 2, 29, 0, 0, 0, 1355866.5},
        {-1001, 8, 17, 21, 36, 0, 1355671.4},  {-4712, 1, 1, 12, 0, 0, 0.0},
    };
    // Each case is checked in both directions: date to Julian date, and Julian date back to date
    // and time of day.
    for (const Case& c : cases) {
        EXPECT_NEAR(calendar_to_jd(c.year, c.month, c.day, c.hour, c.minute, c.second), c.jd, 1e-8) << c.year;
        const date_time d = jd_to_calendar(c.jd);
        EXPECT_EQ(d.year, c.year);
        EXPECT_EQ(d.month, c.month) << c.year;
        EXPECT_EQ(d.day, c.day) << c.year;
        // The time of day is compared in seconds to a millisecond, which absorbs rounding in the
        // fractional day.
        EXPECT_NEAR(d.hour * 3600.0 + d.minute * 60.0 + d.second,
                    c.hour * 3600.0 + c.minute * 60.0 + c.second, 1e-3)
            << c.year;
    }
    EXPECT_EQ(julian_to_jdn(1582, 10, 4), 2299160);
    EXPECT_EQ(gregorian_to_jdn(1582, 10, 15), 2299161);
    EXPECT_EQ(julian_to_jdn(-4712, 1, 1), 0);
}

// Both calendars, far before the epoch too, where no reference reaches: each inverse gives back the day
// number, and consecutive day numbers are consecutive dates.
TEST(Calendar, InversesRoundTripEveryDayNumber) {
    auto check = [](int32_t jdn) {
        const calendar_date g = jdn_to_gregorian(jdn);
        const calendar_date j = jdn_to_julian(jdn);
        ASSERT_EQ(gregorian_to_jdn(g.year, g.month, g.day), jdn);
        ASSERT_EQ(julian_to_jdn(j.year, j.month, j.day), jdn);
        const calendar_date next = jdn_to_julian(jdn + 1);
        // Julian dates of consecutive day numbers must be consecutive: the day advances, or it
        // restarts at 1 with the next month or with January of the next year.
        ASSERT_TRUE(
            next.day == j.day + 1 ||
            (next.day == 1 && (next.month == j.month + 1 || (next.month == 1 && next.year == j.year + 1))))
            << jdn;
    };
    // A coarse sweep, then every day around day 0 and around the 1582 switch, then single days at
    // the extremes and at 400-year (146097-day) and four-year (1461-day) cycle boundaries.
    for (int32_t jdn = -2000000; jdn < 3000000; jdn += 997) check(jdn);
    for (int32_t jdn = -3000; jdn < 3000; ++jdn) check(jdn);
    for (int32_t jdn = 2299000; jdn < 2299300; ++jdn) check(jdn);
    for (int32_t jdn : {-999999999, -146098, -146097, -1461, 999999999}) check(jdn);

    // Day 0 is noon of -4712-01-01, so JD -1.0 is noon of the day before, in year -4713.
    const date_time before = jd_to_calendar(-1.0);
    EXPECT_EQ(before.year, -4713);
    EXPECT_EQ(before.month, 12);
    EXPECT_EQ(before.day, 31);
}

// Kind 1 is Gregorian, 2 is Julian and 0 marks the ten dates from 1582-10-05 to 10-14 that neither
// calendar holds.
TEST(Calendar, KindsAndTheDroppedDays) {
    struct Case {
        int year, month, day, kind;
    } cases[] = {{1583, 1, 1, 1},   {1581, 12, 31, 2}, {1582, 11, 1, 1}, {1582, 9, 30, 2},
                 {1582, 10, 15, 1}, {1582, 10, 4, 2},  {1582, 10, 5, 0}, {1582, 10, 14, 0}};
    for (const Case& c : cases) EXPECT_EQ(calendar_kind(c.year, c.month, c.day), c.kind) << c.month << c.day;

    // By default a dropped date takes its proleptic Gregorian day, five before 10-15 (2299161), so
    // 2299156; with the flag it is read as Julian, six after 10-04 (2299160), so 2299166.
    EXPECT_EQ(calendar_to_jd(1582, 10, 10, 12, 0, 0), 2299156.0);
    EXPECT_EQ(calendar_to_jd_flag(1582, 10, 10, 12, 0, 0, true), 2299166.0);
    EXPECT_EQ(date_to_jd({1582, 10, 10, 12, 0, 0}, false), 2299156.0);
    // The switch falls at 2299160.5, the midnight that begins Gregorian 1582-10-15.
    EXPECT_FALSE(is_gregorian_jd(2299160.49));
    EXPECT_TRUE(is_gregorian_jd(2299160.5));
    EXPECT_TRUE(is_gregorian_jd(HUGE_VAL));
    EXPECT_FALSE(is_gregorian_jd(-1e300));
}

TEST(Calendar, MonthsCarryIntoTheYearAndOtherFieldsRunOn) {
    const double dec_1999 = calendar_to_jd(1999, 12, 15, 0, 0, 0);
    // Month 0 is December of the year before, 13 is January of the next year, and -12 is December
    // two years back.
    EXPECT_EQ(calendar_to_jd(2000, 0, 15, 0, 0, 0), dec_1999);
    EXPECT_EQ(calendar_to_jd(2000, 13, 15, 0, 0, 0), calendar_to_jd(2001, 1, 15, 0, 0, 0));
    EXPECT_EQ(calendar_to_jd(2000, -12, 15, 0, 0, 0), calendar_to_jd(1998, 12, 15, 0, 0, 0));
    // February 2001 has 28 days, so day 31 runs on to March 3.
    EXPECT_EQ(calendar_to_jd(2001, 2, 31, 0, 0, 0), calendar_to_jd(2001, 3, 3, 0, 0, 0));
    // -6 hours plus 75 minutes is 4 h 45 min before midnight of March 3, which is 19:15 on March
    // 2.
    EXPECT_NEAR(calendar_to_jd(2001, 3, 3, -6, 75, 0), calendar_to_jd(2001, 3, 2, 19, 15, 0), 1e-9);
}

TEST(Calendar, AddingAnOffsetKeepsTheScaleAndTheCalendar) {
    const double jd = calendar_to_jd(2001, 1, 31, 6, 0, 0);
    // Offset fields are applied like the date fields, so one month after January 31 is February
    // 31, which runs on to March 3.
    EXPECT_EQ(jd_add_calendar(jd, {0, 1, 0, 0, 0, 0}), calendar_to_jd(2001, 3, 3, 6, 0, 0));
    EXPECT_NEAR(jd_add_calendar(jd, {-1, 0, 0, -7, 0, 30}), calendar_to_jd(2000, 1, 30, 23, 0, 30), 1e-9);
    // One day after Julian 1582-10-04 lands on Gregorian 10-15, across the dropped days.
    EXPECT_EQ(jd_add_calendar(calendar_to_jd(1582, 10, 4, 0, 0, 0), {0, 0, 1, 0, 0, 0}),
              calendar_to_jd(1582, 10, 15, 0, 0, 0));
}

// A time rounded to a unit (a saved state writes tenths of a second): a hair short of the hour is
// the hour.
TEST(Calendar, RoundingToAUnitCarries) {
    // One second expressed in days.
    constexpr double second = 1.0 / 86400;
    const double one_am = calendar_to_jd(2026, 12, 17, 1, 0, 0);
    struct row {
        double jd, unit;
        int day, hour, minute;
        double second;
    } rows[] = {
        {one_am - 1e-4 * second, 60, 17, 1, 0, 0},
        {one_am - 1e-4 * second, 1, 17, 1, 0, 0},
        {one_am - 29 * second, 60, 17, 1, 0, 0},
        {one_am - 31 * second, 60, 17, 0, 59, 0},
        {one_am + 0.6 * second, 1, 17, 1, 0, 1},
        {calendar_to_jd(2026, 12, 31, 23, 59, 59.7), 1, 1, 0, 0, 0},
        {calendar_to_jd(2026, 12, 31, 23, 59, 45), 60, 1, 0, 0, 0},
        {one_am - 0.03 * second, 0.1, 17, 1, 0, 0},
        {one_am - 0.07 * second, 0.1, 17, 0, 59, 59.9},
    };
    for (const row& r : rows) {
        const date_time d = jd_to_calendar_rounded(r.jd, r.unit);
        EXPECT_EQ(d.day, r.day);
        EXPECT_EQ(d.hour, r.hour);
        EXPECT_EQ(d.minute, r.minute);
        // EXPECT_DOUBLE_EQ allows for 59.9 not being exact in binary.
        EXPECT_DOUBLE_EQ(d.second, r.second);
    }
    const date_time new_year = jd_to_calendar_rounded(calendar_to_jd(2026, 12, 31, 23, 59, 59.7), 1);
    EXPECT_EQ(new_year.year, 2027);
    EXPECT_EQ(new_year.month, 1);
    // Huge and NaN dates must still round to valid month and hour fields.
    for (double jd : {1e300, -1e300, double(NAN)}) {
        const date_time d = jd_to_calendar_rounded(jd, 60);
        EXPECT_GE(d.month, 1);
        EXPECT_LE(d.hour, 23);
        EXPECT_GE(d.hour, 0);
    }
}

// Outside input must not overflow the integer calendar or leave the supported span.
TEST(Calendar, ExtremeInputStaysDefined) {
    // Infinite, NaN and far dates must give valid calendar fields that convert back to a finite
    // Julian date.
    for (double jd : {1e300, -1e300, HUGE_VAL, -HUGE_VAL, double(NAN), 1e9 + 0.3, -1e9 - 0.3}) {
        const date_time d = jd_to_calendar(jd);
        EXPECT_GE(d.month, 1);
        EXPECT_LE(d.month, 12);
        EXPECT_GE(d.day, 1);
        EXPECT_LE(d.day, 31);
        EXPECT_TRUE(std::isfinite(d.second));
        EXPECT_TRUE(std::isfinite(date_to_jd(d, false)));
    }
    EXPECT_TRUE(std::isfinite(calendar_to_jd(INT32_MAX, 127, 127, 127, 127, 0)));
    EXPECT_TRUE(std::isfinite(calendar_to_jd(INT32_MIN, -128, -128, -128, -128, 0)));
    // A huge year offset and a billion seconds added must still give a finite result.
    EXPECT_TRUE(std::isfinite(jd_add_calendar(1e9, {INT32_MAX, 127, 127, 127, 127, 1e9})));
}

// Months and days anywhere in the int range: the month carries into the year, the day runs on.
TEST(Calendar, MonthsAndDaysNearTheIntLimitsCarry) {
    // 2000 + floor((INT_MIN - 1) / 12) = -178954971 = 1829 - 447392 * 400, month 4.
    double djm0, djm;
    // The reference day number comes from ERFA, since April 1829 is within its range.
    ASSERT_EQ(eraCal2jd(1829, 4, 1, &djm0, &djm), 0);
    const int64_t april_1829 = int64_t(djm0 + djm + 0.5);
    EXPECT_EQ(gregorian_to_jdn(2000, INT32_MIN, 1), april_1829 - int64_t(447392) * 146097);
    // INT32_MAX months is 178956970 years plus 6 months, which gives July.
    EXPECT_EQ(gregorian_to_jdn(2000, INT32_MAX, 1), gregorian_to_jdn(2000 + 178956970, 7, 1));
    // 2451544 is the day before 2000-01-01, so day d of January 2000 is 2451544 + d, even when d
    // is an extreme int.
    EXPECT_EQ(gregorian_to_jdn(2000, 1, INT32_MIN), 2451544 + int64_t(INT32_MIN));
    EXPECT_EQ(gregorian_to_jdn(2000, 1, INT32_MAX), 2451544 + int64_t(INT32_MAX));
    EXPECT_EQ(gregorian_to_jdn(INT32_MIN, INT32_MIN, INT32_MIN),
              gregorian_to_jdn(INT32_MIN, INT32_MIN, 1) - 1 + int64_t(INT32_MIN));
    // -4712-01-01 is day 0 and -4712 a leap year, so -4711-04-01 is day 366 + 31 + 28 + 31.
    EXPECT_EQ(julian_to_jdn(-4711, 4, 1), 456);
    // INT32_MIN months lands on April of year -178954971, which is 44737565 four-year cycles of
    // 1461 days before April -4711.
    EXPECT_EQ(julian_to_jdn(2000, INT32_MIN, 1), 456 - int64_t(44737565) * 1461);
    EXPECT_EQ(julian_to_jdn(1000, 1, INT32_MIN), julian_to_jdn(1000, 1, 1) - 1 + int64_t(INT32_MIN));
    EXPECT_EQ(julian_to_jdn(1000, 1, INT32_MAX), julian_to_jdn(1000, 1, 1) - 1 + int64_t(INT32_MAX));

    // 2451544.5 is 0h on 2000-01-01, so 0h on day d of that January is 2451544.5 + d - 1.
    EXPECT_EQ(calendar_to_jd(2000, 1, INT32_MIN, 0, 0, 0), 2451544.5 - 1 + INT32_MIN);
    for (int value : {INT32_MIN, INT32_MAX})
        EXPECT_TRUE(std::isfinite(calendar_to_jd(value, value, value, value, value, 0))) << value;
}

TEST(SystemClock, UtcWithMilliseconds) {
    // The Unix epoch is JD 2440587.5; time() truncates to whole seconds, hence the two-second
    // tolerance below.
    const double unix_jd = 2440587.5 + double(std::time(nullptr)) / 86400.0;
    const double first = system_time_to_jd();
    EXPECT_NEAR(first, unix_jd, 2.0 / 86400);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    const double second = system_time_to_jd();
    // The 250 ms sleep must show up in the clock to within 100 ms.
    EXPECT_NEAR((second - first) * 86400, 0.25, 0.1);

    const date_time now = current_date_time();
    EXPECT_NEAR(date_to_jd(now, false), second, 1.0 / 86400);
    // At present TT runs about a minute ahead of UTC, so the gap must fall between 60 and 100
    // seconds.
    const double lag = (current_jd_tt() - system_time_to_jd()) * 86400;
    EXPECT_GT(lag, 60);
    EXPECT_LT(lag, 100);
}

TEST(SystemClock, LocalTimeGoesThroughTheZoneAndDeltaT) {
    // 21:00 in zone +9 and 07:00 in zone -5 are both 12:00 UT on 2000-01-01, which is JD 2451545.0
    // in UT.
    EXPECT_NEAR(local_time_to_jd_tt(2000, 1, 1, 21, 0, 0, 9), jd_ut_to_tt(2451545.0), 1e-9);
    EXPECT_NEAR(local_time_to_jd_tt(2000, 1, 1, 7, 0, 0, -5), jd_ut_to_tt(2451545.0), 1e-9);
}

}  // namespace

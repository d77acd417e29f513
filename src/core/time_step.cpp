/*
 * Steps a TT Julian date by calendar units. advance_jd repeats single_step, which turns the date
 * into UT, splits it into calendar fields, bumps one field and rebuilds the JD. Overflowing
 * fields, such as day 38, are left for date_to_jd to carry. The sidereal day skips the calendar
 * and adds a fixed length of TT.
 */
#include "core/time_step.h"

#include <cmath>

#include "core/julian_date.h"
#include "core/time_scales.h"

const char TIME_STEP_KEYS[TIME_STEP_KIND_COUNT][30] = {
    "TIMESTEP_1SEC",   "TIMESTEP_10SEC",          "TIMESTEP_1MIN",     "TIMESTEP_10MIN", "TIMESTEP_1HOUR",
    "TIMESTEP_4HOURS", "TIMESTEP_1_SIDEREAL_DAY", "TIMESTEP_1DAY",     "TIMESTEP_1WEEK", "TIMESTEP_1MONTH",
    "TIMESTEP_1YEAR",  "TIMESTEP_10YEARS",        "TIMESTEP_100YEARS",
};

namespace {

// Sidereal days per solar day, so one sidereal day is 1 / 1.0027379, about 0.99727 days.
constexpr double SIDEREAL_DAYS_PER_DAY = 1.0027379;

// Changes only the field of the kind and leaves its range unchecked. A kind with no case changes
// nothing.
void add_units(date_time& d, int kind, int sign) {
    switch (kind) {
    case TIMESTEP_1SEC:
        d.second += sign;
        break;
    case TIMESTEP_10SEC:
        d.second += 10 * sign;
        break;
    case TIMESTEP_1MIN:
        d.minute = int8_t(d.minute + sign);
        break;
    case TIMESTEP_10MIN:
        d.minute = int8_t(d.minute + 10 * sign);
        break;
    case TIMESTEP_1HOUR:
        d.hour = int8_t(d.hour + sign);
        break;
    case TIMESTEP_4HOURS:
        d.hour = int8_t(d.hour + 4 * sign);
        break;
    case TIMESTEP_1DAY:
        d.day = int8_t(d.day + sign);
        break;
    case TIMESTEP_1WEEK:
        d.day = int8_t(d.day + 7 * sign);
        break;
    case TIMESTEP_1MONTH:
        d.month = int8_t(d.month + sign);
        break;
    case TIMESTEP_1YEAR:
        d.year += sign;
        break;
    case TIMESTEP_10YEARS:
        d.year += 10 * sign;
        break;
    case TIMESTEP_100YEARS:
        d.year += 100 * sign;
        break;
    default:
        break;
    }
}

double single_step(double jd_tt, int kind, int sign) {
    const double u = jd_tt_to_ut(jd_tt);
    // The calendar is chosen from the starting date, so the date is rebuilt in the calendar it was
    // split in.
    const bool force_julian = !is_gregorian_jd(u);
    date_time d = jd_to_calendar(u);
    add_units(d, kind, sign);
    // Converting back through jd_ut_to_tt gives the new date its own Delta T.
    return jd_ut_to_tt(date_to_jd(d, force_julian));
}

}  // namespace

double advance_jd(double jd_tt, int n, int kind) {
    if (n == 0 || !std::isfinite(jd_tt)) return jd_tt;
    // For example, n = 2 adds 2 / 1.0027379 ≈ 1.99454 days.
    if (kind == TIMESTEP_1_SIDEREAL_DAY) return jd_tt + n / SIDEREAL_DAYS_PER_DAY;
    const int sign = n > 0 ? 1 : -1;
    // The comparison runs before any negation. So n = -250000 makes 100000 backward steps, and
    // INT_MIN is never negated.
    const int steps = n > MAX_SINGLE_STEPS || n < -MAX_SINGLE_STEPS ? MAX_SINGLE_STEPS : (n > 0 ? n : -n);
    // Each step starts from the previous result, so monthly steps that carried past a month's end
    // stay shifted.
    for (int i = 0; i < steps; ++i) jd_tt = single_step(jd_tt, kind, sign);
    return jd_tt;
}

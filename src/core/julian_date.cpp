/*
 * Converts between calendar dates and Julian Dates and reads the system clock. jdn_of normalises
 * the month and picks Julian or Gregorian day numbering through calendar_kind, and
 * calendar_to_jd_flag adds the time of day as a day fraction and steps half a day back to the
 * noon-based count. The reverse paths clamp the JD, split it into a day number and a fraction
 * since midnight, and convert the day number in whichever calendar it falls. The clock functions
 * build a UT calendar date from std::chrono and pass it through calendar_to_jd.
 */
#include "core/julian_date.h"

#include <chrono>
#include <cmath>

#include "core/time_scales.h"
#include "core/time_span.h"

namespace {

// Worked: month 0 gives q = 1, so December of year - 1; month 14 gives q = 1, so February of year
// + 1; month -13 gives q = 2, so November of year - 2.
int64_t jdn_of(int32_t year, int month, int day, bool force_julian) {
    int64_t y = year, m = month;
    if (m <= 0) {
        const int64_t q = (12 - m) / 12;
        m += 12 * q;
        y -= q;
    } else if (m > 12) {
        const int64_t q = (m - 1) / 12;
        m -= 12 * q;
        y += q;
    }
    if (y < INT32_MIN) y = INT32_MIN;  // a month carry at the very end of the year range
    if (y > INT32_MAX) y = INT32_MAX;
    const int kind = calendar_kind(int32_t(y), int(m), day);
    // Only a dropped day depends on force_julian; every other date keeps the calendar
    // calendar_kind gives it.
    if (kind == CALENDAR_JULIAN || (kind == CALENDAR_DROPPED_DAY && force_julian))
        return julian_to_jdn(int32_t(y), int(m), day);
    return gregorian_to_jdn(int32_t(y), int(m), day);
}

int32_t saturated_sum(int32_t a, int32_t b) {
    const int64_t s = int64_t(a) + b;
    return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : int32_t(s);
}

}  // namespace

double calendar_to_jd_flag(int32_t year, int month, int day, int hour, int minute, double second,
                           bool force_julian) {
    const double jdn = double(jdn_of(year, month, day, force_julian));
    // The day number starts at noon, so midnight of the date is jdn - 0.5; 12:00:00 gives jdn
    // exactly.
    return jdn + hour / 24.0 + minute / 1440.0 + second / SECONDS_PER_DAY - 0.5;
}

double calendar_to_jd(int32_t year, int month, int day, int hour, int minute, double second) {
    return calendar_to_jd_flag(year, month, day, hour, minute, second, false);
}

double date_to_jd(const date_time& d, bool force_julian) {
    return calendar_to_jd_flag(d.year, d.month, d.day, d.hour, d.minute, d.second, force_julian);
}

date_time jd_to_calendar(double jd) {
    jd = clamp_to_supported_jd(jd);
    // Adding 0.5 before flooring turns the noon-based JD into the civil day, so a JD ending in .5
    // is that day's midnight.
    const int32_t jdn = int32_t(std::floor(jd + 0.5));
    const calendar_date c = is_gregorian_jdn(jdn) ? jdn_to_gregorian(jdn) : jdn_to_julian(jdn);
    const double f = jd - (jdn - 0.5);
    const int hour = int(24 * f);
    const int minute = int(1440 * f - 60 * hour);
    return {c.year,       int8_t(c.month), int8_t(c.day),
            int8_t(hour), int8_t(minute),  SECONDS_PER_DAY * f - 3600.0 * hour - 60.0 * minute};
}

date_time jd_to_calendar_rounded(double jd, double unit_seconds) {
    jd = clamp_to_supported_jd(jd);
    int64_t jdn = int64_t(std::floor(jd + 0.5));
    const double f = jd - (double(jdn) - 0.5);
    // Worked: f * 86400 = 3599.97 s at unit_seconds 0.1 rounds to 36000 units, i.e. 01:00:00.0.
    const int64_t units = std::llround(f * SECONDS_PER_DAY / unit_seconds);
    // Counted in whole milliseconds, so that the fields come out exact.
    int64_t ms = std::llround(double(units) * unit_seconds * 1000);
    // A fraction that rounds up to a whole day becomes midnight of the next day rather than 24:00.
    if (ms >= int64_t(SECONDS_PER_DAY) * 1000) {
        ms = 0;
        ++jdn;
    }
    const int32_t day = int32_t(jdn);
    const calendar_date c = is_gregorian_jdn(day) ? jdn_to_gregorian(day) : jdn_to_julian(day);
    return {c.year,
            int8_t(c.month),
            int8_t(c.day),
            int8_t(ms / 3600000),
            int8_t(ms % 3600000 / 60000),
            double(ms % 60000) / 1000};
}

date_time jd_to_clock_time(double jd) {
    date_time d = jd_to_calendar_rounded(jd, 0.001);
    // Flooring after millisecond rounding: 12:00:04.9996 rounds to 05.000 and shows 05, not 04.
    d.second = std::floor(d.second);
    return d;
}

double jd_add_calendar(double jd, const date_time& offset) {
    date_time d = jd_to_calendar(jd);
    // Only the year saturates; the other sums are left out of range for calendar_to_jd_flag to
    // carry.
    d.year = saturated_sum(d.year, offset.year);
    d.month = int8_t(d.month + offset.month);
    d.day = int8_t(d.day + offset.day);
    d.hour = int8_t(d.hour + offset.hour);
    d.minute = int8_t(d.minute + offset.minute);
    d.second += offset.second;
    // A start in the Julian calendar makes force_julian true, so the result keeps the dropped days
    // Julian.
    return date_to_jd(d, !is_gregorian_jd(jd));
}

double system_time_to_jd() {
    using namespace std::chrono;
    const auto now = time_point_cast<milliseconds>(system_clock::now());
    const auto days = floor<std::chrono::days>(now);
    const year_month_day ymd{days};
    const hh_mm_ss<milliseconds> clock{now - days};
    // Whole seconds plus the milliseconds of the truncated time point.
    const double seconds = double(clock.seconds().count()) + 0.001 * double(clock.subseconds().count());
    return calendar_to_jd(int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
                          int(clock.hours().count()), int(clock.minutes().count()), seconds);
}

date_time current_date_time() {
    return jd_to_calendar(system_time_to_jd());
}

double current_jd_tt() {
    return jd_ut_to_tt(system_time_to_jd());
}

double local_time_to_jd_tt(int32_t year, int month, int day, int hour, int minute, double second,
                           double zone_hours) {
    // Subtracting zone_hours / 24 moves local time back to UT: 14:00 at +2 becomes 12:00 UT.
    return jd_ut_to_tt(calendar_to_jd(year, month, day, hour, minute, second) - zone_hours / 24.0);
}

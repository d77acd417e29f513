#pragma once
// Julian Dates (days from noon) from calendar dates and times and back, and the system clock.
// A date without a time-zone offset is UT; the clock of the system is taken as UT. A finite JD is
// expected: the scene's time refuses others (current_time.h).
#include <cmath>

#include "core/calendar.h"
#include "core/time_span.h"

// Month normalised into 1..12 with the carry in the year; day, hour, minute and second run on
// linearly (February 31 is March 3 of a common year). The dropped days count as Gregorian dates.
double calendar_to_jd(int32_t year, int month, int day, int hour, int minute, double second);
// The same, but the dropped days count as Julian dates when force_julian is set.
double calendar_to_jd_flag(int32_t year, int month, int day, int hour, int minute, double second,
                           bool force_julian);
double date_to_jd(const date_time& d, bool force_julian);

// Julian calendar below JDN 2299161, Gregorian from it; the JD is clamped to the supported span.
// The seconds may round to 60.0.
date_time jd_to_calendar(double jd);
// The nearest whole unit of unit_seconds (a divisor of a day, a millisecond or more), carried into
// the next day at midnight, so that 00:59:59.97 to the tenth of a second is 01:00:00.0, never 60.0.
date_time jd_to_calendar_rounded(double jd, double unit_seconds);
// What a clock shows: the whole second the time is in. It is counted from the nearest millisecond,
// so that a time floating point puts a hair below a whole second shows that second.
date_time jd_to_clock_time(double jd);

inline bool is_gregorian_jd(double jd) {
    return is_gregorian_jdn(int64_t(std::floor(clamp_to_supported_jd(jd) + 0.5)));
}

// The calendar date of the JD plus an offset, field by field (the 8-bit fields wrap), on the JD's
// own time scale. A start in the Julian calendar keeps the dropped days Julian.
double jd_add_calendar(double jd, const date_time& offset);

// The system clock's UTC with its milliseconds.
double system_time_to_jd();
date_time current_date_time();
double current_jd_tt();
// A local civil time east of UT by zone_hours, to JD(TT).
double local_time_to_jd_tt(int32_t year, int month, int day, int hour, int minute, double second,
                           double zone_hours);

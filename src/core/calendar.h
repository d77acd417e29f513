#pragma once
// Calendar dates and Julian Day Numbers. Years use astronomical numbering (year 0 precedes year 1);
// the Julian calendar runs up to 1582-10-04 (JDN 2299160), the Gregorian from 1582-10-15.
// Integer divisions truncate toward zero; day numbers are computed in 64 bits.
#include <cstdint>

// A calendar date and time in UT, also the layout of a calendar offset: the 8-bit fields are signed,
// so an offset carries negative values and a field run past its range reads back with its sign.
struct date_time {
    int32_t year = 0;
    int8_t month = 0;
    int8_t day = 0;
    int8_t hour = 0;
    int8_t minute = 0;
    double second = 0;
};

inline constexpr int32_t LAST_JULIAN_JDN = 2299160;  // 1582-10-04

enum calendar_type : int { CALENDAR_DROPPED_DAY = 0, CALENDAR_GREGORIAN = 1, CALENDAR_JULIAN = 2 };

// Which calendar a civil date belongs to: 0 for the dropped days 1582-10-05 .. 1582-10-14.
int calendar_kind(int32_t year, int month, int day);

// Fliegel and Van Flandern; a year below -4712 is first moved forward by whole 400-year cycles. A
// month outside 1..12 carries into the year and the day runs on (January 0 is December 31), so
// every int argument gives a day number.
int64_t gregorian_to_jdn(int32_t year, int month, int day);
// A year below -4712 is first moved forward by whole 4-year cycles; months and days as above.
int64_t julian_to_jdn(int32_t year, int month, int day);

struct calendar_date {
    int32_t year = 0;
    int month = 0;
    int day = 0;
};

calendar_date jdn_to_gregorian(int32_t jdn);
calendar_date jdn_to_julian(int32_t jdn);

inline bool is_gregorian_jdn(int64_t jdn) {
    return jdn > LAST_JULIAN_JDN;
}

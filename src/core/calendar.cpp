/*
 * Converts between civil dates and Julian Day Numbers in both calendars with integer formulas of
 * the Fliegel and Van Flandern form. These need non-negative intermediate sums under truncating
 * division. So dates before year -4712 and negative day numbers are first shifted by whole cycles
 * into that range: 400 Gregorian years or 4 Julian years, each a fixed day count. They are then
 * converted and shifted back. calendar_kind decides which calendar a date belongs to around the
 * 1582 reform.
 */
#include "core/calendar.h"

namespace {

constexpr int64_t DAYS_PER_400_YEARS = 146097;
constexpr int64_t DAYS_PER_4_YEARS = 1461;

// Whole cycles that lift a year below -4712 to -4712 or above, where the formulas stay non-negative.
int64_t cycles_below_epoch(int64_t year, int64_t years_per_cycle) {
    if (year >= -4712) return 0;
    // Ceiling division. Example: year -4713 with 400 gives (4713 - 4712 + 399) / 400 = 1 cycle,
    // moving it to -4313.
    return (-year - 4712 + years_per_cycle - 1) / years_per_cycle;
}

struct year_and_month {
    int64_t year;
    int64_t month;  // 1..12
};

// A month outside 1..12 carries whole years, floor((month - 1) / 12), into the year.
year_and_month carry_months(int64_t year, int64_t month) {
    // Example: month 0 gives carry -(12 / 12) = -1, which is month 12 of the year before. Month
    // -11 gives carry -(23 / 12) = -1, which is month 1 of the year before. Month 13 gives carry 1
    // and month 1.
    const int64_t carry = month >= 1 ? (month - 1) / 12 : -((12 - month) / 12);
    return {year + carry, month - 12 * carry};
}

}  // namespace

int calendar_kind(int32_t year, int month, int day) {
    if (year != 1582) return year > 1582 ? CALENDAR_GREGORIAN : CALENDAR_JULIAN;
    if (month != 10) return month > 10 ? CALENDAR_GREGORIAN : CALENDAR_JULIAN;
    if (day >= 15) return CALENDAR_GREGORIAN;
    return day <= 4 ? CALENDAR_JULIAN : CALENDAR_DROPPED_DAY;
}

int64_t gregorian_to_jdn(int32_t year, int month, int day) {
    const year_and_month date = carry_months(year, month);
    const int64_t k = cycles_below_epoch(date.year, 400);
    const int64_t y = date.year + 400 * k, m = date.month;
    // a is -1 for January and February and 0 otherwise, so those two months count as months 13 and
    // 14 of the previous year.
    const int64_t a = (m - 14) / 12;
    const int64_t jdn = int64_t(day) - 32075 + 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - 12 * a) / 12 -
                        3 * ((y + 4900 + a) / 100) / 4;
    // Takes away the days added by the year shift.
    return jdn - k * DAYS_PER_400_YEARS;
}

int64_t julian_to_jdn(int32_t year, int month, int day) {
    const year_and_month date = carry_months(year, month);
    const int64_t k = cycles_below_epoch(date.year, 4);
    const int64_t y = date.year + 4 * k, m = date.month;
    // With y at -4712 or above, each divided sum here is non-negative, so truncation acts as
    // floor.
    const int64_t jdn = 367 * y - 7 * (y + 5001 + (m - 9) / 7) / 4 + 275 * m / 9 + int64_t(day) + 1729777;
    return jdn - k * DAYS_PER_4_YEARS;
}

calendar_date jdn_to_gregorian(int32_t jdn) {
    int64_t n = jdn, b = 0;
    if (n < 0) {
        // Ceiling division. Example: jdn -1 gives b = 1 and n = 146096.
        b = (-n + DAYS_PER_400_YEARS - 1) / DAYS_PER_400_YEARS;
        n += b * DAYS_PER_400_YEARS;
    }
    int64_t l = n + 68569;
    const int64_t c = 4 * l / 146097;
    l -= (146097 * c + 3) / 4;
    const int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int64_t j = 80 * l / 2447;
    const int day = int(l - 2447 * j / 80);
    l = j / 11;
    const int month = int(j + 2 - 12 * l);
    // The 400 * b years undo the day shift made above.
    const int64_t year = 100 * (c - 49) + i + l - 400 * b;
    return {int32_t(year), month, day};
}

calendar_date jdn_to_julian(int32_t jdn) {
    int64_t n = jdn, b = 0;
    if (n < 0) {
        // Same shift as the Gregorian case, in 1461-day cycles.
        b = (-n + DAYS_PER_4_YEARS - 1) / DAYS_PER_4_YEARS;
        n += b * DAYS_PER_4_YEARS;
    }
    const int64_t c = n + 1401;
    const int64_t r = c % 1461;
    const int64_t q = (r + 1) / 1461;
    const int64_t d = r % 365 + 365 * q + 31;
    const int64_t e = 80 * d / 2447;
    const int day = int(d - 2447 * e / 80);
    const int month = int(e + 2 - 12 * (e / 11));
    // The 4 * b years undo the day shift.
    const int64_t year = r / 365 + e / 11 + 4 * (c / 1461) - q - 4716 - 4 * b;
    return {int32_t(year), month, day};
}

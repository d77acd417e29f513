#pragma once
// The span of Julian dates the clock accepts: every JD inside turns into a calendar date whose day
// number and year fit 32-bit integers (about 2.7 million years either side of the epoch).
#include <cmath>

inline constexpr double JD_SUPPORTED_MIN = -1.0e9;
inline constexpr double JD_SUPPORTED_MAX = 1.0e9;
inline constexpr double JD_J2000 = 2451545.0;
// What the ephemerides serve: the widest of them, the planets' mean elements, spans 3000 BC to 3000 AD.
inline constexpr double JD_EPHEMERIS_MIN = 625295.0;
inline constexpr double JD_EPHEMERIS_MAX = 2816795.0;
inline constexpr double DAYS_PER_JULIAN_YEAR = 365.25;
inline constexpr double DAYS_PER_JULIAN_CENTURY = 36525.0;
inline constexpr double DAYS_PER_JULIAN_MILLENNIUM = 365250.0;
inline constexpr double SECONDS_PER_DAY = 86400.0;

// Outside input must not carry the clock past what it can represent; a NaN stands for J2000.
inline double clamp_to_supported_jd(double jd) {
    if (std::isnan(jd)) return JD_J2000;
    return jd < JD_SUPPORTED_MIN ? JD_SUPPORTED_MIN : jd > JD_SUPPORTED_MAX ? JD_SUPPORTED_MAX : jd;
}

// Days and Julian centuries from J2000.0 of the JD clamped to the supported span, so that no series
// sees an infinite time.
inline double days_from_j2000(double jd) {
    return clamp_to_supported_jd(jd) - JD_J2000;
}
inline double julian_centuries(double jd) {
    return days_from_j2000(jd) / DAYS_PER_JULIAN_CENTURY;
}

inline bool jd_served_by_ephemerides(double jd) {
    return std::isfinite(jd) && jd >= JD_EPHEMERIS_MIN && jd <= JD_EPHEMERIS_MAX;
}

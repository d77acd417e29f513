#pragma once
// Angle units, each defined here once, and trigonometry of degrees. The arcsecond is the exact
// pi / 648000 of the precession, nutation and rotation series; ARCSEC_IN_RAD of constants.h is a
// different, stored value that defines the scene's parsec and stays apart.
#include <cmath>
#include <numbers>

inline constexpr double TWO_PI = 2 * std::numbers::pi;
inline constexpr double DEG_TO_RAD = 0.017453292519943295;  // pi / 180
inline constexpr double RAD_TO_DEG = 57.29577951308232;     // 180 / pi
inline constexpr double RAD_PER_ARCSEC = 4.84813681109536e-6;
inline constexpr double RAD_PER_MICROARCSEC = 4.84813681109536e-12;

inline double sin_deg(double deg) {
    return std::sin(deg * DEG_TO_RAD);
}
inline double cos_deg(double deg) {
    return std::cos(deg * DEG_TO_RAD);
}

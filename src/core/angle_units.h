#pragma once
// Angle units of the precession, nutation and rotation series (ARCSEC_IN_RAD of constants.h is a
// different, stored value kept for the scene's length units), and trigonometry of degrees.
#include <cmath>

#include "core/matrix3.h"

inline constexpr double RAD_PER_ARCSEC = 4.84813681109536e-6;
inline constexpr double RAD_PER_MICROARCSEC = 4.84813681109536e-12;

inline double sin_deg(double deg) { return std::sin(deg * DEG_TO_RAD); }
inline double cos_deg(double deg) { return std::cos(deg * DEG_TO_RAD); }

#pragma once
// Vector helpers of the astronomy tests: ERFA's arrays as our vectors, and the angle between two
// directions in arcseconds.
#include <cmath>

#include "core/vector.h"

inline constexpr double RAD_TO_ARCSEC = 206264.80624709636;

inline vector3<double> to_vector(const double v[3]) {
    return {v[0], v[1], v[2]};
}

inline double separation_arcsec(const vector3<double>& a, const vector3<double>& b) {
    return std::atan2(cross(a, b).norm(), dot(a, b)) * RAD_TO_ARCSEC;
}

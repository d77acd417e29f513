#pragma once
// Vector helpers of the astronomy tests: ERFA's arrays as our vectors, and the angle between two
// directions in arcseconds.
#include <erfam.h>

#include <cmath>

#include "core/vector.h"

inline vector3<double> to_vector(const double v[3]) {
    return {v[0], v[1], v[2]};
}

inline double separation_arcsec(const vector3<double>& a, const vector3<double>& b) {
    return std::atan2(cross(a, b).norm(), dot(a, b)) * ERFA_DR2AS;
}

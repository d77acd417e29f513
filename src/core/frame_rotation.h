#pragma once
// Rotations of the coordinate frame (not of the vector) by radians about the first and third axes,
// and the two matrices that orient a rotating body.
#include <cmath>

#include "core/matrix3.h"

inline matrix3<double> rotation_1(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0, 0, c, s, 0, -s, c}};
}

inline matrix3<double> rotation_3(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{c, s, 0, -s, c, 0, 0, 0, 1}};
}

// pole: maps a vector to the body's equator frame; body: the same frame turned with the body.
struct orientation_matrices {
    matrix3<double> pole = matrix3<double>::identity();
    matrix3<double> body = matrix3<double>::identity();
};

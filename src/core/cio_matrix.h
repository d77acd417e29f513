#pragma once
// The celestial-to-intermediate matrix from the CIP coordinates X, Y and the CIO locator s
// (IERS Conventions): radians in; the matrix maps J2000 equatorial vectors to the intermediate frame.
#include "core/matrix3.h"

struct cio_xys {
    double x = 0;
    double y = 0;
    double s = 0;
};

// Exact: R3(-s) applied to the matrix of the pole (X, Y, sqrt(1 - X^2 - Y^2)).
matrix3<double> xys_to_matrix(double x, double y, double s);
inline matrix3<double> xys_to_matrix(const cio_xys& p) {
    return xys_to_matrix(p.x, p.y, p.s);
}

// Second order in X, Y and s.
matrix3<double> xys_to_matrix_second_order(double x, double y, double s);
// First order in X and Y, without the CIO locator.
matrix3<double> xy_to_matrix_first_order(double x, double y);

/*
 * Turns CIP X, Y and the CIO locator s into the celestial-to-intermediate matrix, exactly or to
 * second or first order.
 */
#include "core/cio_matrix.h"

#include <cmath>

matrix3<double> xys_to_matrix(double x, double y, double s) {
    // Clamped, so X^2 + Y^2 slightly above 1 from rounding gives z = 0 instead of NaN.
    const double z = std::sqrt(std::fmax(0.0, 1 - x * x - y * y));
    // With z near 1, a is near 1/2, which gives the x^2 / 2 terms of the second-order form.
    const double a = 1 / (1 + z);
    const vector3<double> q0{1 - a * x * x, -a * x * y, -x};
    const vector3<double> q1{-a * x * y, 1 - a * y * y, -y};
    const vector3<double> q2{x, y, 1 - a * (x * x + y * y)};
    const double cs = std::cos(s), ss = std::sin(s);
    // Rotates the first two rows by s about the pole row; the pole row stays unchanged.
    return matrix3<double>::from_rows(q0 * cs - q1 * ss, q0 * ss + q1 * cs, q2);
}

matrix3<double> xys_to_matrix_second_order(double x, double y, double s) {
    return {{1 - x * x / 2, -(s + x * y / 2), -x, s - x * y / 2, 1 - y * y / 2, -y - s * x, x, y,
             1 - (x * x + y * y) / 2}};
}

matrix3<double> xy_to_matrix_first_order(double x, double y) {
    return {{1, 0, -x, 0, 1, -y, x, y, 1}};
}

#pragma once
// Frame rotations in radians: the axes turn by the angle, so a fixed vector turns by minus it.
// R1(a) = [[1, 0, 0], [0, c, s], [0, -s, c]], R2(a) = [[c, 0, -s], [0, 1, 0], [s, 0, c]],
// R3(a) = [[c, s, 0], [-s, c, 0], [0, 0, 1]].
#include <cmath>

#include "core/matrix3.h"

inline matrix3<double> frame_r1(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{1, 0, 0, 0, c, s, 0, -s, c}};
}

inline matrix3<double> frame_r2(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{c, 0, -s, 0, 1, 0, s, 0, c}};
}

inline matrix3<double> frame_r3(double a) {
    const double c = std::cos(a), s = std::sin(a);
    return {{c, s, 0, -s, c, 0, 0, 0, 1}};
}

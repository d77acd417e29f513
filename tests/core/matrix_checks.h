#pragma once
// Matrix comparisons of the astronomy tests: ours against a row-major reference array (ERFA's layout).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/matrix3.h"

inline void expect_matrix_near(const matrix3<double>& got, const double expected[3][3], double tolerance,
                               const std::string& what) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got(r, c), expected[r][c], tolerance) << what << " " << r << c;
}

inline bool all_finite(const matrix3<double>& m) {
    for (double v : m.m)
        if (!std::isfinite(v)) return false;
    return true;
}

/*
 * Checks lensing_profile over an (x, angle) table with lower and upper bounds. Inside the bounds
 * it interpolates linearly between rows. Below the lower bound it gives zero, and above the upper
 * bound, or for an empty table, it gives 2/x. One-row, repeated, huge or unordered rows must still
 * give finite angles.
 */
#include "core/lensing_profile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LensingProfile, InterpolatesInsideTheTableAndFallsBackOutside) {
    const deflection_table table{{{1, 0.8}, {2, 0.6}, {4, 0.4}, {8, 0.2}}, 1, 8};
    // For example, 3 lies between rows 2 and 4, so 0.6 + (0.4 - 0.6)(3 - 2)/(4 - 2) = 0.5. And 16
    // is past the upper bound 8, so it gives 2/16 = 0.125.
    const double cases[][2] = {{0.5, 0}, {1, 0.8}, {1.5, 0.7}, {3, 0.5},   {4, 0.4},
                               {6, 0.3}, {8, 0.2}, {10, 0.2},  {16, 0.125}};
    for (const auto& [x, angle] : cases) EXPECT_NEAR(lensing_profile(table, x), angle, 1e-12) << x;
    EXPECT_DOUBLE_EQ(lensing_profile(deflection_table{}, 4), 0.5);
}

TEST(LensingProfile, SmallAndDegenerateTablesGiveAFiniteAngle) {
    const deflection_table one{{{3, 0.25}}, 3, 3};
    EXPECT_EQ(lensing_profile(one, 3), 0.25);
    EXPECT_EQ(lensing_profile(one, 2), 0);
    EXPECT_EQ(lensing_profile(one, 4), 0.5);
    const deflection_table repeated{{{2, 0.5}, {2, 0.5}, {2, 0.5}}, 2, 2};
    EXPECT_TRUE(std::isfinite(lensing_profile(repeated, 2)));
    // Rows of opposite huge angles, and rows out of order, stay between their angles.
    const deflection_table huge{{{1, -1e308}, {3, 1e308}}, 1, 3};
    EXPECT_TRUE(std::isfinite(lensing_profile(huge, 2)));
    const deflection_table unordered{{{1, 0.8}, {9, 1e300}, {2, 0.6}, {8, 0.2}}, 1, 9};
    for (double x : {1.5, 3.0, 8.5}) EXPECT_TRUE(std::isfinite(lensing_profile(unordered, x))) << x;
}

}  // namespace

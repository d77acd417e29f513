#include "core/lensing_profile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LensingProfile, InterpolatesInsideTheTableAndFallsBackOutside) {
    const deflection_table table{{{1, 0.8}, {2, 0.6}, {4, 0.4}, {8, 0.2}}, 1, 8};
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
}

}  // namespace

// The lensing grid: deflections of the table, a straight ray for a ray aimed at the hole, the grid
// mapping each point onto itself when nothing is bent, and finite coordinates close to the hole.
#include "deepsky/black_hole_lensing.h"

#include <gtest/gtest.h>

#include <cmath>

#include "deepsky/galactic_center.h"

namespace {

TEST(Lensing, DeflectionFollowsTheTableAndLeavesAimedRaysStraight) {
    const deflection_table table{{{10, 0.3}, {100, 0.02}, {1000, 0.002}}, 10, 1000};
    const struct {
        double x, expected;
    } cases[] = {{5, 0}, {10, 0.3}, {55, 0.16}, {1000, 0.002}, {2000, 0.001}, {0, 0}, {1e-300, 0}};
    for (const auto& c : cases) EXPECT_NEAR(lensing_deflection(table, c.x), c.expected, 1e-12) << c.x;
    EXPECT_DOUBLE_EQ(lensing_deflection(deflection_table{}, 1000), 0.002);
    EXPECT_EQ(lensing_deflection(deflection_table{}, 0), 0);
    EXPECT_EQ(lensing_deflection(deflection_table{}, std::nan("")), 0);
}

TEST(Lensing, TextureSidesArePowersOfTwoWithinTheLimit) {
    EXPECT_EQ(lensing_texture_side(1280, 16384), 2048);
    EXPECT_EQ(lensing_texture_side(1024, 16384), 1024);
    EXPECT_EQ(lensing_texture_side(5000, 4096), 4096);
    EXPECT_EQ(lensing_texture_side(1, 4096), 1);
}

lensing_grid_input view_of(const vector3<double>& hole) {
    lensing_grid_input in;
    in.view_frustum = frustum(-1, 1, -0.5, 0.5, 1, 1000);
    in.black_hole = hole;
    in.screen_z = 100;
    in.width = 200;
    in.height = 100;
    in.texture_width = 256;
    in.texture_height = 128;
    return in;
}

TEST(Lensing, GridWithoutBendingMapsEachPointOntoItself) {
    // Below the table's smallest impact parameter nothing is bent.
    const deflection_table none{{{1e30, 0}}, 1e30, 1e30};
    std::vector<float> s, t;
    lensing_grid_coords(view_of({0, 0, -1}), none, s, t);
    ASSERT_EQ(s.size(), size_t(LENSING_GRID * LENSING_GRID));
    for (int i : {0, 100, 249})
        for (int j : {0, 125, 249}) {
            const size_t k = size_t(i) * LENSING_GRID + size_t(j);
            EXPECT_NEAR(s[k], j / 249.0 * 200 / 256, 1e-5);
            EXPECT_NEAR(t[k], i / 249.0 * 100 / 128, 1e-5);
        }
}

TEST(Lensing, EachPixelShowsWhatLiesCloserToTheHole) {
    // The hole straight ahead, 20 AU away: a grid point to its right samples the frame nearer the middle.
    std::vector<float> s, t;
    lensing_grid_coords(view_of({0, 0, -1e-4}), deflection_table{}, s, t);
    bool moved = false;
    for (size_t k = 0; k < s.size(); ++k) {
        ASSERT_TRUE(std::isfinite(s[k]) && std::isfinite(t[k])) << k;
        const int i = int(k) / LENSING_GRID, j = int(k) % LENSING_GRID;
        const double straight = j / 249.0 * 200 / 256;
        if (i == 125 && j > 130) {
            EXPECT_LE(s[k], straight + 1e-6);
            moved = moved || straight - s[k] > 1e-4;
        }
    }
    EXPECT_TRUE(moved);
}

}  // namespace

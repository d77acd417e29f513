// The layout rules of the size charts and their star colours.
#include "solar/size_charts.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(SizeCharts, SlotsNeverBelowTheirMinimum) {
    // Radii (km) of the planets, Saturn's rings out to 2.27 radii.
    const std::array<double, CHART_PLANETS> r = {2440, 6052, 6378, 3396, 71492, 60268, 25559, 24764};
    const std::array<double, CHART_PLANETS> ring = {1, 1, 1, 1, 1, 2.27, 2, 1};
    // Each slot is expected to be 2 × ring factor × radius / reference radius, raised to at least
    // 1.2 for the first four and 1.5 for the rest. For example, Uranus gives 2·2·25559/60268 ≈
    // 1.70, Neptune gives 2·24764/60268 ≈ 0.82 and so becomes 1.5, and the Earth gives ≈ 0.21 and
    // so becomes 1.2.
    const auto w = planet_chart_slots(r, ring, 60268);
    for (int j = 0; j < 4; ++j) EXPECT_DOUBLE_EQ(w[size_t(j)], 1.2) << j;
    EXPECT_NEAR(w[4], 2 * 71492.0 / 60268, 1e-12);
    EXPECT_NEAR(w[5], 2 * 2.27, 1e-12);
    EXPECT_NEAR(w[6], 2 * 2 * 25559.0 / 60268, 1e-12);
    EXPECT_DOUBLE_EQ(w[7], 1.5);
    const auto tiny = planet_chart_slots({}, ring, 60268);
    for (int j = 0; j < CHART_PLANETS; ++j) EXPECT_DOUBLE_EQ(tiny[size_t(j)], j < 4 ? 1.2 : 1.5);
}

TEST(SizeCharts, SecondRowOffset) {
    // The offset is 1 minus the ratio, so 1 − 715/1188.3 ≈ 0.398, and a zero on either side gives
    // 1.
    EXPECT_NEAR(tno_row_offset(715, 1188.3), 1 - 715 / 1188.3, 1e-12);
    EXPECT_EQ(tno_row_offset(0, 1188.3), 1) << "without the reference body";
    EXPECT_EQ(tno_row_offset(715, 0), 1) << "without Pluto";
}

TEST(SizeCharts, StarColoursHaveTheirLargestComponentOne) {
    for (const float t : {45000.f, 29000.f, 9600.f, 5800.f, 3800.f}) {
        const vector3<float> c = chart_star_color(t);
        // Each colour is scaled so that its brightest channel is exactly 1.
        EXPECT_FLOAT_EQ(std::max({c.x, c.y, c.z}), 1) << t;
    }
    EXPECT_GT(chart_star_color(45000).z, chart_star_color(45000).x) << "hot stars are blue";
    EXPECT_GT(chart_star_color(3800).x, chart_star_color(3800).z) << "cool stars are red";
}

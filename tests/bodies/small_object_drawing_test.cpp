// How a minor body too small to draw in full shows as a point: its colour by phase and its size by
// type.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "bodies/small_object_drawing.h"
#include "formats/settings.h"

namespace {

TEST(SmallBodyPoint, ColourFollowsThePhase) {
    const struct {
        double phase;
        float red;
    } cases[] = {{0, 1}, {std::numbers::pi / 2, 0.75f}, {std::numbers::pi, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        const auto rgb = small_body_point_color(c.phase);
        EXPECT_FLOAT_EQ(rgb[0], c.red);
        EXPECT_FLOAT_EQ(rgb[1], 0.95f * c.red);
        EXPECT_FLOAT_EQ(rgb[2], 0.95f * c.red);
    }
}

TEST(SmallBodyPoint, PhaseAngleStaysDefinedForParallelDirections) {
    // Sun and camera on one line from the body: rounding may put the cosine just past 1.
    for (int k = 1; k < 200; ++k) {
        const vector3<double> body{0.1 * k, -0.37 * k, 0.0013 * k * k};
        const vector3<double> toward{0.3, 0.7 + 0.01 * k, -0.11};
        const double phase = small_body_phase_angle(body, body + toward * 3.7, body + toward * (0.01 * k));
        ASSERT_TRUE(std::isfinite(phase)) << k;
        EXPECT_NEAR(phase, 0, 1e-6);
    }
    EXPECT_NEAR(small_body_phase_angle({0, 0, 0}, {1, 0, 0}, {-2, 0, 0}), std::numbers::pi, 1e-12);
    EXPECT_EQ(small_body_phase_angle({1, 1, 1}, {1, 1, 1}, {0, 0, 0}), 0);
}

TEST(SmallBodyPoint, SizeByType) {
    const auto saved = global_settings.point_size;
    global_settings.point_size.minor_planets = 2;
    global_settings.point_size.tnos = 3;
    const struct {
        int type;
        float size;
    } cases[] = {{0, 2}, {10, 2}, {11, 4.5f}, {12, 4.5f}, {13, 4.5f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(small_body_point_size(c.type), c.size) << c.type;
    global_settings.point_size = saved;
}

}  // namespace

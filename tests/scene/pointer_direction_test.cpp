// The pointer's sky direction: through the pixel in space, onto the offset sky sphere from the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "gfx/kvl_draw_struct.h"
#include "scene/pointer_direction.h"

namespace {

kvl_draw_struct square_view(int main_mode) {
    kvl_draw_struct draw;
    draw.main_mode = main_mode;
    draw.use_near_planes = false;
    draw.render_camera.far_frustum = frustum(-1, 1, -1, 1, 1, 100);
    draw.sky_radius = 10;
    return draw;
}

const view_rect rect{.left = 0, .right = 100, .top = 100, .bottom = 0};

TEST(PointerDirection, TheSpaceViewRayGoesThroughThePixel) {
    const kvl_draw_struct draw = square_view(1);
    const vector3<double> d = screen_point_to_dir(draw, rect, 100, 50);
    EXPECT_NEAR(d.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(d.z, -std::sqrt(0.5), 1e-12);
    int x = 0, y = 0;
    get_pointer_position(x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
}

TEST(PointerDirection, AnOffsetEyeMeetsTheSkySphereWhereTheRayDoes) {
    kvl_draw_struct draw = square_view(0);
    draw.sky_eye_offset = 6;  // the eye sits 6 ahead of the centre of a sphere of radius 10
    // Straight ahead: the centre sees the same point.
    vector3<double> d = screen_point_to_dir(draw, rect, 50, 50);
    EXPECT_NEAR(d.z, -1, 1e-12);
    // 45 degrees right: the ray (s, 0, -s) from the eye at (0, 0, -6) meets x^2 + z^2 = 100 at
    // s = sqrt(41) - 3; the centre sees that point at (s, 0, -6 - s).
    d = screen_point_to_dir(draw, rect, 100, 50);
    const double s = std::sqrt(41.0) - 3;
    const vector3<double> expected = vector3<double>{s, 0, -6 - s} * 0.1;
    EXPECT_NEAR(d.x, expected.x, 1e-12);
    EXPECT_NEAR(d.z, expected.z, 1e-12);

    draw.sky_eye_offset = 20;  // the eye outside the sphere, looking past it
    draw.render_camera.far_frustum = frustum(10, 11, -1, 1, 1, 100);
    EXPECT_THROW(screen_point_to_dir(draw, rect, 100, 50), std::invalid_argument);
}

TEST(PointerDirection, AzimuthIsBroughtIntoAFullTurn) {
    kvl_draw_struct draw = square_view(1);
    draw.camera.right = {0, -1, 0};  // the pixel right of centre points along -y
    draw.camera.view_dir = {1, 0, 0};
    draw.camera.up = {0, 0, 1};
    const azimuth_altitude a = screen_point_to_azimuth_altitude(draw, rect, 100, 100);
    EXPECT_GT(a.azimuth, 1.5 * M_PI);
    EXPECT_LT(a.azimuth, 2 * M_PI);
    EXPECT_NEAR(a.altitude, std::asin(1 / std::sqrt(3.0)), 1e-12);
}

}  // namespace

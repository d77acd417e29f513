// Whether a sphere can show in a perspective view: tested against the side planes of the
// projection, through a model-view that moves and scales, and with the sides widened.
#include <gtest/gtest.h>

#include "gfx/gl_matrices.h"

namespace {

// glFrustum(-1, 1, -1, 1, 1, 100), column-major: a view 90 degrees wide and high.
constexpr double frustum_90[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0 / 99, -1, 0, 0, -200.0 / 99, 0};

void model_view(double scale, const vector3<double>& move, double out[16]) {
    for (int i = 0; i < 16; ++i) out[i] = 0;
    out[0] = out[5] = out[10] = scale;
    out[12] = move.x, out[13] = move.y, out[14] = move.z;
    out[15] = 1;
}

TEST(ViewCulling, SphereAgainstTheSidePlanes) {
    const struct {
        double scale;
        vector3<double> move, centre;
        double radius;
        bool outside;
        double widen = 1;
    } cases[] = {
        {1, {}, {0, 0, -10}, 1, false},         // straight ahead
        {1, {}, {20, 0, -10}, 1, true},         // far to the right
        {1, {}, {11.5, 0, -10}, 2, false},      // reaches over the right edge
        {1, {}, {11.5, 0, -10}, 1, true},       // just short of it
        {1, {}, {0, -15, -10}, 1, true},        // below
        {1, {}, {0, 0, 10}, 1, true},           // behind the eye
        {1, {0, 0, -10}, {30, 0, 0}, 1, true},  // moved in front, then far to the side
        {1, {0, 0, -10}, {0, 0, 0}, 1, false},
        {2, {}, {5.5, 0, -5}, 0.5, false},       // scaled: at (11, 0, -10) with radius 1, reaching in
        {2, {}, {6.5, 0, -5}, 0.5, true},        // scaled: at (13, 0, -10)
        {1, {}, {11.5, 0, -10}, 1, false, 1.5},  // the sides widened to 15 at that depth
        {1, {}, {17, 0, -10}, 1, true, 1.5},
    };
    for (const auto& c : cases) {
        double m[16];
        model_view(c.scale, c.move, m);
        EXPECT_EQ(sphere_outside_frustum(m, frustum_90, c.centre, c.radius, c.widen), c.outside)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z << " radius " << c.radius << " widened "
            << c.widen;
    }
}

}  // namespace

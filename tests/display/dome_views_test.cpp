// The warp projection of the dome master and equirectangular views, and the dome's cube rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "display/dome_views.h"

namespace {

// Dome master extents put the shorter side at half extent 1 and stretch the longer side by the
// aspect ratio, so 1920x1080 gives 1920/1080 ≈ 1.778 by 1. The equirectangular extents start from
// 2 by 1 and grow one side to match the window: 1920x1080 (aspect 1.778, below 2) keeps width 2
// and raises the height to 2 / 1.778 = 1.125, while 4096x1024 (aspect 4) widens to 4 by 1.
TEST(DomeViews, OrthographicExtentsKeepTheDiscRoundAndTheMapTwoToOne) {
    struct row {
        bool dome;
        int w, h;
        float e, f;
    };
    const row rows[] = {
        {true, 1920, 1080, 1920.0f / 1080, 1},
        {true, 1080, 1920, 1, 1920.0f / 1080},
        {true, 512, 512, 1, 1},
        {false, 2048, 1024, 2, 1},
        {false, 1920, 1080, 2, 1.125f},
        {false, 4096, 1024, 4, 1},
        {false, 1000, 1000, 2, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.dome << " " << r.w << "x" << r.h);
        const ortho_extents x = r.dome ? dome_master_extents(r.w, r.h) : equirectangular_extents(r.w, r.h);
        EXPECT_NEAR(x.half_width, r.e, 1e-5);
        EXPECT_NEAR(x.half_height, r.f, 1e-5);
        // One unit spans as many pixels across as down: nothing is stretched.
        EXPECT_NEAR(float(r.w) / (2 * x.half_width), float(r.h) / (2 * x.half_height), 1e-3);
    }
}

// Right-handed turn about x, moving +y toward +z for a positive angle: (0, 1, 0) turned by 90
// gives (0, 0, 1).
vector3<double> turn_x(const vector3<double>& v, double deg) {
    const double a = deg * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}

// Right-handed turn about y, moving +z toward +x for a positive angle: (0, 0, 1) turned by 90
// gives (1, 0, 0).
vector3<double> turn_y(const vector3<double>& v, double deg) {
    const double a = deg * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

TEST(DomeViews, CubeRotationTurnsAboutXForElevationThenAboutYForCameraRotation) {
    const float cases[][2] = {{90, 0}, {30, 0}, {90, 90}, {30, 90}, {60, -45}};
    const vector3<double> probes[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0.3, -0.5, 0.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "elevation " << c[0] << " rotation " << c[1]);
        const quaternion<float> q = dome_cube_rotation(c[0], c[1]);
        // rotate is compared with plain rotations, so the quaternion has to be of unit length.
        EXPECT_NEAR(q.norm2(), 1, 1e-6);
        for (const vector3<double>& p : probes) {
            // The reference tilts by 90 minus the elevation about x first, then turns by the
            // negated camera rotation about y; at elevation 90 the tilt is zero.
            const vector3<double> want = turn_y(turn_x(p, 90 - c[0]), -c[1]);
            const vector3<float> got = q.rotate(vector3<float>{float(p.x), float(p.y), float(p.z)});
            EXPECT_NEAR(got.x, want.x, 1e-5);
            EXPECT_NEAR(got.y, want.y, 1e-5);
            EXPECT_NEAR(got.z, want.z, 1e-5);
        }
    }
    // Elevation 90 with no rotation turns nothing, so the result has to be exactly the identity
    // quaternion and not just close to it.
    EXPECT_EQ(dome_cube_rotation(90, 0), (quaternion<float>{1, 0, 0, 0}));
}

}  // namespace

// The steps of the relief drawing that need no GL: culling, level choice and the vertex grids.
#include <gtest/gtest.h>

#include <string>

#include "surface/topography_drawing.h"

namespace {

// The body's unit sphere at (x, y, z) in eye space, unturned, scaled by s.
topo_matrix placed(float x, float y, float z, float s = 1) {
    return {{s, 0, 0, 0, 0, s, 0, 0, 0, 0, s, 0, x, y, z, 1}};
}

TopoPatch patch(float lon0, float lon1, float lat0, float lat1) {
    TopoPatch p;
    p.lon0 = lon0, p.lon1 = lon1, p.lat0 = lat0, p.lat1 = lat1;
    p.calc_corners();
    return p;
}

// The eye looks down -z; the north pole of a body in front of it faces the eye.
TEST(TopographyDrawing, CullsPatchesFacingAwayOrOutsideOnePlane) {
    const frustum f(-0.1f, 0.1f, -0.1f, 0.1f, 0.1f, 100);
    const TopoPatch north = patch(0, 90, 80, 60), south = patch(0, 90, -60, -80);
    EXPECT_FALSE(patch_faces_away(placed(0, 0, -3), north));
    EXPECT_TRUE(patch_faces_away(placed(0, 0, -3), south));
    EXPECT_FALSE(patch_outside_frustum(placed(0, 0, -3), north, f));
    EXPECT_TRUE(patch_outside_frustum(placed(10, 0, -3), north, f));   // right of the view
    EXPECT_TRUE(patch_outside_frustum(placed(0, 0, -300), north, f));  // beyond the far plane
    // Corners on both sides of the view, none inside: no single plane holds them all, so it stays.
    const TopoPatch wide = patch(-180, 180, 10, -10);
    EXPECT_FALSE(patch_outside_frustum(placed(0, 0, -3), wide, f));
}

TEST(TopographyDrawing, LevelFollowsApparentSize) {
    const float t = 0.0022689279f;
    struct row {
        float a;
        int last;
        bool low_res;
        int level;
    } rows[] = {
        {0, 5, false, 0},
        {0, 5, true, 0},
        {1.01f * t * t, 5, false, 0},
        {4.1f * t * t, 5, false, 1},
        {4.1f * t * t, 5, true, 0},
        {1, 5, false, 5},
        {1, 5, true, 4},
        {1, 0, true, 0},
    };
    for (const row& r : rows) EXPECT_EQ(choose_patch_level(r.a, r.last, r.low_res), r.level) << r.a;
}

TEST(TopographyDrawing, NormalsPointOutwardAndPoleRowsUseThePosition) {
    TopoSphere sphere;
    ASSERT_TRUE(load_topo_sphere(sphere, std::string(KVL_FIXTURES_DIR) + "/surface/ramp.dat"));
    const PatchGrid& g = *sphere.patches[0].levels[1];  // its first row is the north pole
    build_vertices(g, 0.001f);
    for (int r = 0; r <= g.ny; ++r)
        for (int c = 0; c <= g.nx; ++c) {
            const vector3<float> v = built_vertex(r, c), n = built_normal(r, c);
            EXPECT_GT(dot(v.normalized(), n), 0.9f) << r << " " << c;
        }
    for (int c = 0; c <= g.nx; ++c) {
        const vector3<float> n = built_normal(0, c), v = built_vertex(0, c).normalized();
        EXPECT_NEAR(n.x, v.x, 1e-6);
        EXPECT_NEAR(n.z, v.z, 1e-6);
    }
}

}  // namespace

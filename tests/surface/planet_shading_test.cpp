// The values the planet and ring programs receive and the tables the drawing without shaders keeps.
#include "surface/planet_shading.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solar/particle_ring.h"
#include "surface/ring_shading.h"

namespace {

// Converts degrees to radians for the trigonometry in every test below.
constexpr double DEG = M_PI / 180;

// Radius ratio of a body `diameter` degrees across.
double ratio_of(double diameter) {
    // A body seen `diameter` degrees across has a radius-to-distance ratio of tan(diameter/2). For
    // example, 6 degrees gives tan(3°) ≈ 0.0524.
    return std::tan(diameter * DEG / 2);
}

// The mesh level grows as the apparent size shrinks. Sizes 6 and 5.01 both give 0, so the first
// step lies below 5.01 degrees. 0.1 and 0 both give 5, so 5 is the top level and a zero size is
// accepted.
TEST(PlanetShading, MeshLevelFollowsTheApparentSize) {
    const struct {
        double diameter;
        int level;
    } cases[] = {{6, 0}, {5.01, 0}, {3, 1}, {0.4, 4}, {0.1, 5}, {0, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(sphere_mesh_level(ratio_of(c.diameter), false, 0), c.level) << c.diameter;
    // The planetarium measures against 0.3 x the view angle: 60 degrees makes 18 the finest.
    EXPECT_EQ(sphere_mesh_level(ratio_of(20), true, 60), 0);
    EXPECT_EQ(sphere_mesh_level(ratio_of(10), true, 60), 1);
    // Without the planetarium flag, a view angle of 60 leaves 6 degrees at level 0, the same as
    // the view angle 0 case above.
    EXPECT_EQ(sphere_mesh_level(ratio_of(6), false, 60), 0);
}

TEST(PlanetShading, HapkeUniformsOfTheRegolithRow) {
    // Row 0 is the regolith row. Its constants are checked against closed forms in its roughness
    // angle of 26.7 degrees.
    const hapke_uniform_values v = hapke_uniforms_of(hapke_params[0]);
    EXPECT_NEAR(v.C0, 0.06975, 1e-6);
    EXPECT_NEAR(v.hsh_inv, 6.329, 1e-3);
    EXPECT_NEAR(v.gm, 0.8491, 1e-4);
    EXPECT_FLOAT_EQ(v.hcb_inv, 28.64789f);
    EXPECT_FLOAT_EQ(v.g1_sqr, 0.235f * 0.235f);
    // a1 to a4 are all built from t = tan(theta). The next four checks trace each one from t.
    const double t = std::tan(26.7 * DEG);
    EXPECT_NEAR(v.a1, 1 / std::sqrt(1 + M_PI * t * t), 1e-6);
    EXPECT_NEAR(v.a2, t, 1e-6);
    EXPECT_NEAR(v.a3, 1 / (M_PI * t * t), 1e-5);
    EXPECT_NEAR(v.a4, 2 / (M_PI * t), 1e-5);
}

// A roughness angle of zero makes t zero, and a3 and a4 divide by it. The refusal is a debug-build
// check whose message must mention roughness; release builds only run the call.
TEST(PlanetShadingDeathTest, AFlatRegolithIsRefused) {
    hapke_row flat = hapke_params[0];
    flat.theta = 0;
    EXPECT_DEBUG_DEATH(hapke_uniforms_of(flat), "roughness");
}

TEST(PlanetShading, RingShadowUniforms) {
    // Body tilted 90 degrees about x: its pole along -y of the world.
    const matrix3<double> mpw{{1, 0, 0, 0, 0, -1, 0, 1, 0}};
    // The light direction (0, 0.6, -0.8) is a unit vector. Its dot product with the ring normal
    // (0, -1, 0) gives dp_ln = -0.6, and mu_ring is that value's magnitude, 0.6. The ring radii
    // 1.2363 and 2.3294 are scaled by the third argument, 0.5.
    const ring_shadow_uniform_values v = ring_shadow_uniforms_of(mpw, {0, 0.6, -0.8}, 0.5);
    EXPECT_FLOAT_EQ(v.nv_ring.y, -1);
    EXPECT_FLOAT_EQ(v.dp_ln, -0.6f);
    EXPECT_FLOAT_EQ(v.mu_ring, 0.6f);
    EXPECT_NEAR(v.tau0.x, 0.0125, 1e-7);
    EXPECT_NEAR(v.tau0.y, 0.0337453, 1e-6);
    EXPECT_NEAR(v.tau0.z, 0.0832057, 1e-6);
    EXPECT_NEAR(v.tau_max.z, 7.827388 * 0.0832057, 1e-5);
    EXPECT_FLOAT_EQ(v.R1, 1.2363f * 0.5f);
    EXPECT_FLOAT_EQ(v.R1_sqr, v.R1 * v.R1);
    EXPECT_NEAR(v.R2_sqr, std::pow(2.3294 * 0.5, 2), 1e-6);
    EXPECT_NEAR(v.DR, (2.3294 - 1.2363) * 0.5, 1e-6);
}

// u is 0 at -x, 0.5 at +x and 0.75 at +y. v runs from 0 at -z to 1 at +z. The seam at -x must come
// out as 0, never 1, which is what the u < 1 check holds.
TEST(PlanetShading, TextureCoordinatesOfDirections) {
    const struct {
        vector3<double> d;
        double u, v;
    } cases[] = {{{1, 0, 0}, 0.5, 0.5},
                 {{-1, 0, 0}, 0, 0.5},
                 {{0, 1, 0}, 0.75, 0.5},
                 {{0, 0, 1}, 0.5, 1},
                 {{0, 0, -1}, 0.5, 0}};
    for (const auto& c : cases) {
        double u = -1, v = -1;
        dir_to_texcoord(c.d, u, v);
        EXPECT_NEAR(u, c.u, 1e-12);
        EXPECT_NEAR(v, c.v, 1e-12);
        EXPECT_LT(u, 1);
    }
}

// The two step functions must agree. The squared-ratio form is compared only while tan(radius) is
// below 1 (under 45 degrees), because a squared ratio of 1 or more means the eye is on or inside
// the sphere and returns 0. So the 50-degree case checks only the angle form.
TEST(RingShading, FixedFunctionStepFollowsTheApparentRadius) {
    const struct {
        double radius_deg;
        int step;
    } cases[] = {{50, 2}, {10, 3}, {2.2, 4}, {1.5, 5}, {0.1, 60}};
    for (const auto& c : cases) {
        EXPECT_EQ(ringed_planet_step_of_angle(c.radius_deg * DEG), c.step) << c.radius_deg;
        const double s = std::tan(c.radius_deg * DEG);
        if (s < 1) {
            EXPECT_EQ(ringed_planet_step(s * s, 1), c.step) << c.radius_deg;
        }
    }
    EXPECT_EQ(ringed_planet_step(1, 1), 0);  // the eye on or inside the sphere
    EXPECT_EQ(ringed_planet_step(2, 1), 0);
}

class RingShadowTable : public ::testing::Test {
  protected:
    // The inner and outer radii match R1 and R2 in the uniforms test above.
    particle_ring ring{1.2363f, 2.3294f, 1, ""};
    const matrix3<double> identity = matrix3<double>::identity();
    const vector3<double> light{1, 0, 0};  // travelling along +x: the shadow lies on the +x side
};

TEST_F(RingShadowTable, SunwardVerticesAndShadowEdgeQuads) {
    // A true return means the shadow and split tables were rebuilt.
    ASSERT_TRUE(refresh_ring_shadow_table(ring, 1, false, 2451545, identity, light, 0));
    int sunward = 0, shaded = 0, flagged = 0, unflagged_shaded = 0;
    for (int k = 0; k < RING_RADII; ++k)
        for (int j = 0; j < RING_ANGLES; ++j) {
            const int i = ring_vertex_index(k, j);
            const vector3<float>& v = ring.vertices[size_t(i)];
            const float s = ring.shadow[size_t(i)];
            // Since the light travels along +x, vertices on the -x side face the Sun and must be
            // marked -1. Vertices within 1e-3 of x = 0 are left unchecked.
            if (v.x < -1e-3f) {
                EXPECT_EQ(s, -1) << k << " " << j;
            }
            sunward += s == -1;
            if (v.x > 1e-3f) {
                // Behind the planet, with identity orientation and radius 1, the shade is 1 - |y|.
                // It is positive only inside the unit-radius shadow cylinder.
                EXPECT_NEAR(s, 1 - std::abs(v.y), 1e-5);
            }
            shaded += s > 0;
        }
    // A quad is flagged on its first corner exactly when its shadow is partial (one to three
    // corners shaded). Quads that are wholly lit or wholly shaded stay unflagged.
    for (int k = 0; k + 1 < RING_RADII; ++k)
        for (int j = 0; j + 1 < RING_ANGLES; ++j) {
            int inside = 0;
            for (const int q : {ring_vertex_index(k, j), ring_vertex_index(k + 1, j),
                                ring_vertex_index(k, j + 1), ring_vertex_index(k + 1, j + 1)})
                inside += ring.shadow[size_t(q)] > 0;
            const bool flag = ring.split[size_t(ring_vertex_index(k, j))] != 0;
            EXPECT_EQ(flag, inside != 0 && inside != 4) << k << " " << j;
            flagged += flag;
            unflagged_shaded += inside == 4 && !flag;
        }
    // Each kind must occur at least once, or the checks above would pass on nothing.
    EXPECT_GT(sunward, 0);
    EXPECT_GT(shaded, 0);
    EXPECT_GT(flagged, 0);
    EXPECT_GT(unflagged_shaded, 0);
}

TEST_F(RingShadowTable, CachedPerModeAndDateExceptUnderTheHeadLight) {
    EXPECT_TRUE(refresh_ring_shadow_table(ring, 1, false, 100, identity, light, 0));
    // The same mode and date with a new light direction returns false: the cached table is kept.
    EXPECT_FALSE(refresh_ring_shadow_table(ring, 1, false, 100, identity, {0, 1, 0}, 0));
    EXPECT_TRUE(refresh_ring_shadow_table(ring, 0, false, 100, identity, light, 0));
    EXPECT_TRUE(refresh_ring_shadow_table(ring, 0, false, 101, identity, light, 0));
    // With the head-light flag set, the table is rebuilt on every call, even with identical
    // inputs. Leaving it rebuilds once, and the following call is cached again.
    EXPECT_TRUE(refresh_ring_shadow_table(ring, 0, true, 101, identity, light, 0));
    EXPECT_TRUE(refresh_ring_shadow_table(ring, 0, true, 101, identity, light, 0));
    EXPECT_TRUE(refresh_ring_shadow_table(ring, 0, false, 101, identity, light, 0));
    EXPECT_FALSE(refresh_ring_shadow_table(ring, 0, false, 101, identity, light, 0));
}

}  // namespace

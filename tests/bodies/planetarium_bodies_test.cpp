// The bodies seen from the ground, without GL: the Sun's disc and corona geometry and its colour
// through the Earth's air, the Moon's disc mesh and the sky's dimming in an eclipse, a satellite's
// point.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "bodies/moon_planetarium.h"
#include "bodies/satellite_planetarium.h"
#include "bodies/sun_planetarium.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/planetarium_geometry.h"
#include "surface/atmospheric_scattering.h"
#include "surface/planet_atmospheres.h"

namespace {

constexpr int EARTH = 2;

double angle_between(const vector3<double>& a, const vector3<double>& b) {
    return std::acos(std::clamp(dot(a, b) / (a.norm() * b.norm()), -1.0, 1.0));
}

TEST(PlanetariumSun, AnnuliSplitTheDiscIntoTwentyEqualSteps) {
    const double t = disc_tangent(1, 200);  // a body 200 radii away
    EXPECT_NEAR(t, std::tan(std::asin(1.0 / 200)), 1e-15);
    EXPECT_DOUBLE_EQ(sun_annulus_inner(0, t), 0);
    EXPECT_DOUBLE_EQ(sun_annulus_outer(19, t), t);
    EXPECT_DOUBLE_EQ(sun_annulus_inner(7, t), sun_annulus_outer(6, t));
    const vector3<double> u = vector3<double>{1, 2, 3}.normalized();
    const std::vector<vector3<double>> strip =
        disc_ring_strip(u, sun_annulus_inner(5, t), sun_annulus_outer(5, t), 2);
    ASSERT_EQ(strip.size(), size_t(2 * SUN_DISC_POINTS));
    for (size_t i = 0; i < strip.size(); i += 2) {
        EXPECT_NEAR(angle_between(strip[i], u), std::atan(6 * t / 20), 1e-12);
        EXPECT_NEAR(angle_between(strip[i + 1], u), std::atan(5 * t / 20), 1e-12);
        EXPECT_NEAR(dot(strip[i + 1], u), 2, 1e-12);  // on the plane through u x R, not the sphere
    }
    // The last pair stops just short of the first (6.283, not 2 pi).
    EXPECT_GT(angle_between(strip.front() - u * 2, strip[strip.size() - 2] - u * 2), 0);
    // Nearer than its radius the disc fills a finite half sky instead of NaN.
    EXPECT_TRUE(std::isfinite(disc_tangent(2, 1)));
}

TEST(PlanetariumSun, CoronaWeightsFallWithTheSeventhPowerAboveFullCover) {
    struct row {
        double g;
        int k;
        double weight;
    };
    for (const row& r : {row{1, 0, 1}, row{1, 10, std::pow(0.5, 7)}, row{1, 20, 0}, row{0.9975, 0, 0.5},
                         row{0.9975, 5, 0.5 * std::pow(0.75, 7)}, row{0.995, 0, 0}, row{0.5, 0, 0}})
        EXPECT_NEAR(corona_weight(r.k, r.g), r.weight, 1e-12) << r.g << " " << r.k;
}

class PlanetariumBodies : public ::testing::Test {
  protected:
    std::map<int, atmosphere> saved_atmospheres = planet_atmospheres;
    kvl_draw_struct draw;
    vector3<double> saved_earth = planet_positions[EARTH];

    void SetUp() override {
        clear_scene_objects();
        clear_all_switches();
        set_mode_if_valid(ZOOM, 0);
        planet_atmospheres.clear();
        set_planet_atmosphere(EARTH, {6378e3, 8000, 2.69e25, 6.0, 1});
        planet_positions[EARTH] = {1, 0, 0};
        draw.camera.position = planet_positions[EARTH] + vector3<double>{0, 0, 6378 * KM_IN_PC_EXACT};
    }
    void TearDown() override {
        planet_atmospheres = saved_atmospheres;
        planet_positions[EARTH] = saved_earth;
        satellites.clear();
        clear_scene_objects();
        clear_all_switches();
        set_mode_if_valid(ZOOM, 0);
    }
    void stand_on(int kind, int index) {
        draw.target_index = register_object(kvl_object(kind, index, 0, 0), "BODY_" + std::to_string(index));
    }
};

TEST_F(PlanetariumBodies, SunIsWhiteUnlessSeenThroughTheEarthsAir) {
    const vector3<double> up{0, 0, 1};
    stand_on(OBJECT_PLANET, EARTH);
    const std::array<float, 3> reddened = sun_disc_color(draw, up, 1, 0.5f);
    EXPECT_GT(reddened[0], reddened[1]);
    EXPECT_GT(reddened[1], reddened[2]);
    EXPECT_LT(reddened[1], 0.99f);
    const std::array<float, 3> white{1, 1, 1};
    EXPECT_EQ(sun_disc_color(draw, up, 0, 20), white);                                        // ATMOSPHERE 0
    EXPECT_EQ(sun_disc_color(draw, vector3<double>{0, 0.1, -1}.normalized(), 1, 20), white);  // set
    clear_scene_objects();
    stand_on(OBJECT_PLANET, 3);
    EXPECT_EQ(sun_disc_color(draw, up, 1, 20), white);  // from Mars
}

TEST(PlanetariumMoon, DiscMeshIsTheNearSideOfASphere) {
    const vector3<double> u{1, 0, 0};
    const double v = 0.0045;
    // Lit from behind the eye; identity orientation: the body's x axis points away from the eye.
    const moon_sky_mesh mesh = build_moon_sky_mesh(u, v, matrix3<double>::identity(), -u, 1);
    ASSERT_EQ(mesh.vertices.size(), size_t(MOON_MESH_RINGS * MOON_MESH_POINTS));
    for (int j = 0; j < MOON_MESH_POINTS; ++j) {
        EXPECT_NEAR(dot(mesh.normals[size_t(j)], u), -1, 1e-9);  // the centre faces the eye
        EXPECT_NEAR(mesh.light[size_t(j)], 1, 1e-9);
        const size_t limb = size_t((MOON_MESH_RINGS - 1) * MOON_MESH_POINTS + j);
        EXPECT_NEAR(dot(mesh.normals[limb], u), 0, 2 * v);
        EXPECT_NEAR(mesh.vertices[limb].norm(), 1, 1e-12);
        EXPECT_NEAR(angle_between(mesh.vertices[limb], u), std::atan(v), 1e-9);
    }
    // The centre looks at longitude 180: the texture's s runs out at 1 on one side and starts at 0 on
    // the other.
    float low = 1, high = 0;
    for (int j = 0; j < MOON_MESH_POINTS; ++j) {
        const float s = mesh.tex_coords[size_t(MOON_MESH_POINTS + j)].x;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    // The mesh's t follows latitude: the body's z axis is up.
    const moon_sky_mesh turned = build_moon_sky_mesh(
        vector3<double>{0, 0, -1}, v, matrix3<double>::identity(), vector3<double>{0, 0, 1}, 1);
    EXPECT_NEAR(turned.tex_coords[0].y, 1, 1e-9);
}

TEST(PlanetariumMoon, TotalEclipseLeavesFourPercentOfTheSecondSkyTerm) {
    struct row {
        double g;
        float single, second;
    };
    for (const row& r : {row{0, 20, 20}, row{1, 0, 0.8f}, row{0.5, 10, 10.4f}, row{1.5, 0, 0.8f}}) {
        const sky_weights w = eclipsed_sky_weights(r.g, 20);
        EXPECT_NEAR(w.single, r.single, 1e-5) << r.g;
        EXPECT_NEAR(w.second, r.second, 1e-5) << r.g;
    }
}

TEST(PlanetariumSatellite, PointGreyUntilThreePixels) {
    const double f = 3;
    struct row {
        double v;
        bool drawn, point;
        float grey;
    };
    for (const row& r :
         {row{0.0299, false, false, 0}, row{0.03, true, true, 0.1f}, row{0.15, true, true, 0.5f},
          row{0.3, true, true, 1}, row{2.9, true, true, 1}, row{3, true, false, 1}}) {
        const satellite_look look = satellite_point_look(r.v, f);
        EXPECT_EQ(look.drawn, r.drawn) << r.v;
        EXPECT_EQ(look.point, r.point) << r.v;
        if (r.point) {
            EXPECT_NEAR(look.grey, r.grey, 1e-6) << r.v;
        }
    }
    EXPECT_FALSE(satellite_point_look(std::nan(""), f).drawn);
}

}  // namespace

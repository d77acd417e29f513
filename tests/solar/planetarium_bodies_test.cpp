// The bodies seen from the ground, without GL: the Sun's disc and corona geometry and its colour,
// the sky grid the Moon's and the planets' meshes are built into, the Moon's disc mesh and the sky's
// dimming in an eclipse, a satellite's point, and the helpers the drawers share (directions on a
// body, the Moon's true position for eclipses).
#include <gtest/gtest.h>

#include <cmath>

#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/seam.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/moon_planetarium.h"
#include "solar/planet_positions.h"
#include "solar/planetarium_geometry.h"
#include "solar/ring_shadow_cells.h"
#include "solar/satellite_planetarium.h"
#include "solar/satellites.h"
#include "solar/sky_grid_mesh.h"
#include "solar/sun_planetarium.h"
#include "support/silent_seams.h"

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
    seam_guard<planetarium_sky_services> sky_guard{planetarium_sky_calls};
    kvl_draw_struct draw;
    vector3<double> saved_earth = planet_positions[EARTH];

    void SetUp() override {
        clear_scene_objects();
        clear_all_switches();
        set_mode_if_valid(ZOOM, 0);
        planetarium_sky_calls = sky_answering_nothing();
        planetarium_sky_calls.atmosphere_params = [](int body, atmosphere_record& out) {
            out = {6378, 8, 1};
            return body == EARTH;
        };
        planetarium_sky_calls.path_extinction = [](const vector3<double>&, const vector3<double>&,
                                                   const atmosphere_record&, int, float) {
            return vector3<float>{1, 0.25f, 0};
        };
        planet_positions[EARTH] = {1, 0, 0};
        draw.camera.position = planet_positions[EARTH] + vector3<double>{0, 0, 6378 * KM_IN_PC_EXACT};
    }
    void TearDown() override {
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
    const std::array<float, 3> reddened = sun_disc_color(draw, up, 1, 20);
    EXPECT_FLOAT_EQ(reddened[0], 1);
    EXPECT_LT(reddened[1], 0.99f);
    EXPECT_FLOAT_EQ(reddened[2], 0);
    const std::array<float, 3> white{1, 1, 1};
    EXPECT_EQ(sun_disc_color(draw, up, 0, 20), white);                                        // ATMOSPHERE 0
    EXPECT_EQ(sun_disc_color(draw, vector3<double>{0, 0.1, -1}.normalized(), 1, 20), white);  // set
    clear_scene_objects();
    stand_on(OBJECT_PLANET, 3);
    EXPECT_EQ(sun_disc_color(draw, up, 1, 20), white);  // from Mars
}

// The strips pair each row with the next by index, so each point must sit at row * columns + column.
TEST(SkyGrid, PointsAreStoredRowByRow) {
    sky_grid_mesh grid;
    build_sky_grid(grid, 3, 4, [](int row, int column) {
        return sky_grid_point{
            {double(row), double(column), 0}, {float(column), float(row)}, float(10 * row + column)};
    });
    EXPECT_EQ(grid.rows, 3);
    EXPECT_EQ(grid.columns, 4);
    ASSERT_EQ(grid.vertices.size(), 12u);
    ASSERT_EQ(grid.tex_coords.size(), 12u);
    ASSERT_EQ(grid.light.size(), 12u);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const size_t n = size_t(row * 4 + column);
            EXPECT_EQ(grid.vertices[n], (vector3<double>{double(row), double(column), 0})) << n;
            EXPECT_EQ(grid.tex_coords[n].x, float(column)) << n;
            EXPECT_EQ(grid.tex_coords[n].y, float(row)) << n;
            EXPECT_EQ(grid.light[n], float(10 * row + column)) << n;
        }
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

TEST(PlanetariumHelpers, LonLatVectors) {
    struct row {
        double lon, lat;
        vector3<double> v;
    };
    for (const row& r : {row{0, 0, {1, 0, 0}}, row{90, 0, {0, 1, 0}}, row{0, 90, {0, 0, 1}},
                         row{180, -90, {0, 0, -1}}, row{45, 0, {M_SQRT1_2, M_SQRT1_2, 0}}}) {
        const vector3<double> v = lonlat_to_vector(r.lon, r.lat);
        EXPECT_NEAR((v - r.v).norm(), 0, 1e-12) << r.lon << " " << r.lat;
    }
    const matrix3<double>& m = get_rotation_matrix(-1, true);
    EXPECT_EQ(m, matrix3<double>::identity());
    EXPECT_DOUBLE_EQ(asin_clamped(2), M_PI / 2);
}

TEST_F(PlanetariumBodies, MoonForEclipsesKeepsItsTrueDistanceFromTheEarth) {
    satellite moon;
    moon.key = "SAT_E_MOON";
    moon.radii[0] = moon.radii[1] = moon.radii[2] = 1737.4;
    moon.distance_scale = 25;
    moon.current_position = planet_positions[EARTH] + vector3<double>{25e-5, 0, 0};
    satellites.append(moon, moon.key);
    EXPECT_NEAR((get_satellite_position(0) - planet_positions[EARTH] - vector3<double>{1e-5, 0, 0}).norm(), 0,
                1e-15);
    EXPECT_EQ(get_satellite_position_for_eclipse(0), get_satellite_position(0));
    set_switch_bit(SWITCH_ECLIPSE_APPLY_ZOOM, true);
    EXPECT_EQ(get_satellite_position_for_eclipse(0), moon.current_position);
    set_mode_if_valid(ZOOM, 4);
    double a, b, c;
    get_moon_radii_eclipse(a, b, c);
    EXPECT_DOUBLE_EQ(a, 1737.4 * 5);
    set_switch_bit(SWITCH_ECLIPSE_APPLY_ZOOM, false);
    get_moon_radii_eclipse(a, b, c);
    EXPECT_DOUBLE_EQ(c, 1737.4);
}

}  // namespace

namespace {

// A unit sphere's mesh in the body frame, rows from the north pole.
struct sphere_points {
    std::vector<vector3<double>> points;
    int rows = 40, columns = 80;
    sphere_points() {
        for (int j = 0; j < rows; ++j)
            for (int m = 0; m < columns; ++m) {
                const double t = j * M_PI / (rows - 1), p = 2 * M_PI * m / (columns - 1);
                points.push_back({std::sin(t) * std::cos(p), std::sin(t) * std::sin(p), std::cos(t)});
            }
    }
};

TEST(PlanetariumRingShadow, CellsLieOnTheFarSideOfTheRingPlaneWithinTheRing) {
    const sphere_points s;
    const double inner = 1.2, outer = 2.3;
    // The Sun high above the northern side: the ring's shadow falls on the southern hemisphere.
    const vector3<double> to_sun = vector3<double>{1, 0, 0.5}.normalized();
    const std::vector<ring_shadow_cell> cells =
        ring_shadow_cells(s.points, s.points, s.rows, s.columns, to_sun, inner, outer);
    ASSERT_FALSE(cells.empty());
    for (const ring_shadow_cell& cell : cells) {
        for (const ring_shadow_corner& c : cell.corners) {
            EXPECT_LE(c.point.z, 1e-12);  // clipped to the ring plane at most
            EXPECT_LE(c.u, 1.1 + 1e-9);
            // u is where the ray toward the Sun crosses the ring plane.
            const vector3<double> p = c.point - to_sun * (c.point.z / to_sun.z);
            EXPECT_NEAR(c.u, (std::hypot(p.x, p.y) - inner) / (outer - inner), 1e-9);
        }
    }
    // The Sun over the pole or in the ring plane casts no shadow on the body.
    EXPECT_TRUE(ring_shadow_cells(s.points, s.points, s.rows, s.columns, {0, 0, 1}, inner, outer).empty());
    EXPECT_TRUE(ring_shadow_cells(s.points, s.points, s.rows, s.columns, {1, 0, 0}, inner, outer).empty());
}

}  // namespace

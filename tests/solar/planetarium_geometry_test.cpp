// The geometry the bodies seen from the ground share: directions on a body, the Moon's true position
// and radii for eclipses, and the cells of a ring's shadow on its planet.
#include <gtest/gtest.h>

#include <cmath>

#include "core/body_rotation_table.h"
#include "core/planet_positions.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "script/mode_check.h"
#include "script/switches.h"
#include "solar/planetarium_geometry.h"
#include "solar/ring_shadow_cells.h"

namespace {

constexpr int EARTH = 2;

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

class PlanetariumGeometry : public ::testing::Test {
  protected:
    vector3<double> saved_earth = planet_positions[EARTH];

    void SetUp() override {
        clear_all_switches();
        set_mode_if_valid(ZOOM, 0);
        planet_positions[EARTH] = {1, 0, 0};
    }
    void TearDown() override {
        planet_positions[EARTH] = saved_earth;
        satellites.clear();
        clear_all_switches();
        set_mode_if_valid(ZOOM, 0);
    }
};

TEST_F(PlanetariumGeometry, MoonForEclipsesKeepsItsTrueDistanceFromTheEarth) {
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

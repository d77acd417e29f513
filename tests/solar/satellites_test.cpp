// The satellites of "satellites.dat" as the start-up loading leaves them: records, scene objects,
// labels, rotation entries and orbit curves; malformed records; orbit points against ERFA's Moon.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "core/space_curves.h"
#include "formats/color_table.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "gfx/label.h"
#include "script/object_table.h"
#include "solar/planets.h"
#include "solar/satellite_orbit_points.h"
#include "solar/satellites.h"
#include "solar/sun.h"
#include "support/loaded_bodies.h"
#include "support/vector_checks.h"

namespace {

directory_slot fixture_directory(const std::string& name) {
    directory_slot slot;
    set_directory(slot, std::string(KVL_FIXTURES_DIR) + "/" + name);
    return slot;
}

class Satellites : public testing::Test {
  protected:
    void SetUp() override {
        clear();
        init_sun_object();
        load_planets();
    }
    void TearDown() override { clear(); }
    static void clear() { clear_loaded_satellites(); }
};

TEST_F(Satellites, TheFixtureLoadsWithObjectsLabelsRotationsAndCurves) {
    ASSERT_TRUE(load_satellites(fixture_directory("solar")));
    struct Expected {
        const char* key;
        int planet, frame, rotation_type;  // -1: no rotation model
        double first_radius;
    } expected[] = {{"SAT_E_MOON", 2, ORBIT_MOON, 0, 1738.1},
                    {"SAT_J_GANUMEDE", 4, ORBIT_LAPLACE, 5, 2631.2},
                    {"SAT_P_CHARON", 8, ORBIT_ECLIPTIC, 12, 606},
                    {"SAT_P_NIX", 8, ORBIT_ECLIPTIC, -1, 25}};
    ASSERT_EQ(satellite_count(), 4) << "the blank lines at the end add nothing";
    for (int k = 0; k < 4; ++k) {
        const Expected& e = expected[k];
        const satellite& s = satellites[k];
        EXPECT_EQ(satellite_key(k), e.key);
        EXPECT_EQ(s.key, e.key);
        EXPECT_EQ(find_satellite_index(e.key), k);
        EXPECT_EQ(satellite_record(k), &s);
        EXPECT_EQ(s.planet_index, e.planet) << e.key;
        EXPECT_EQ(s.frame_type, e.frame) << e.key;
        EXPECT_EQ(s.radii[0], e.first_radius) << e.key;
        EXPECT_EQ(s.distance_scale, 1);
        if (e.rotation_type < 0) {
            EXPECT_EQ(s.rotation, -1) << e.key;
            EXPECT_EQ(rotation_index_of(e.key), -1);
        } else {
            ASSERT_EQ(s.rotation, rotation_index_of(e.key)) << e.key;
            EXPECT_EQ(body_rotations.at(size_t(s.rotation)).family, ROTATION_SATELLITE);
            EXPECT_EQ(body_rotations.at(size_t(s.rotation)).type, e.rotation_type);
        }
        const int object = find_object_index(e.key);
        ASSERT_GE(object, 0);
        EXPECT_EQ(scene_object(object).kind, OBJECT_SATELLITE);
        EXPECT_EQ(scene_object(object).index, k);
        EXPECT_EQ(scene_object(object).flag, 1);
        const int label_object = find_object_index(std::string("LABEL_") + e.key);
        ASSERT_GE(label_object, 0);
        const kvl_label& label = labels.at(size_t(scene_object(label_object).index));
        EXPECT_EQ(label.owner, object);
        EXPECT_EQ(label.color_key, "NameSatellite");
        EXPECT_EQ(label.text_scale, global_settings.color.satellite_name_size);
        EXPECT_FLOAT_EQ(label.offset_factor, float(1.4 * e.first_radius / 3.0856775814913673e13));
        EXPECT_FLOAT_EQ(label.angle, 8 * float(M_PI) / 180);
    }
    EXPECT_EQ(find_satellite_index("SAT_P_HYDRA"), -1);
    EXPECT_EQ(satellite_key(4), "");
    EXPECT_EQ(satellite_key(-1), "");
    EXPECT_EQ(satellite_record(4), nullptr);

    // Values by position, continuation lines included; the pole only for the Laplace frame.
    const satellite& moon = satellites[0];
    EXPECT_EQ(moon.texture_file, "moon.jpg");
    EXPECT_EQ(moon.normal_map_file, "moon_normal.png");
    EXPECT_EQ(moon.node_period, 18.6);
    const satellite& ganymede = satellites[1];
    EXPECT_EQ(ganymede.designation, "Jupiter III");
    EXPECT_EQ(ganymede.normal_map_file, "");
    EXPECT_EQ(ganymede.epoch, 2450464.5);
    EXPECT_EQ(ganymede.a, 1070400);
    EXPECT_EQ(ganymede.e, 0.0013);
    EXPECT_EQ(ganymede.periapsis, 192.417);
    EXPECT_EQ(ganymede.mean_anomaly, 317.540);
    EXPECT_EQ(ganymede.inclination, 0.177);
    EXPECT_EQ(ganymede.node, 63.552);
    EXPECT_EQ(ganymede.mean_motion, 50.3176072);
    EXPECT_EQ(ganymede.periapsis_period, 63.549);
    EXPECT_EQ(ganymede.node_period, 132.654);
    EXPECT_EQ(ganymede.pole_ra, 268.168);
    EXPECT_EQ(ganymede.pole_dec, 64.543);
    EXPECT_EQ(satellites[3].pole_ra, 0);

    init_satellite_orbits();
    ASSERT_EQ(space_curves.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        const space_curve& curve = space_curves[size_t(k)];
        EXPECT_EQ(curve.owner.kind, OBJECT_SATELLITE);
        EXPECT_EQ(curve.owner.index, k);
        EXPECT_EQ(curve.color_key, "OrbitSatellite");
        EXPECT_EQ(curve.line_width, global_settings.color.orbit_width);
        EXPECT_TRUE(curve.points.empty());
    }
}

// Every drawer, the picking and the position update ask the one function which record is the Moon:
// found by its key wherever it stands in the table, and none while no record has it.
TEST_F(Satellites, TheMoonIsTheRecordOfItsKeyWhereverItStands) {
    EXPECT_EQ(moon_satellite_index(), -1);
    EXPECT_FALSE(is_moon_satellite(-1));
    satellite phobos, moon;
    satellites.append(phobos, "SAT_M_PHOBOS");
    EXPECT_EQ(moon_satellite_index(), -1);
    EXPECT_FALSE(is_moon_satellite(0));
    satellites.append(moon, "SAT_E_MOON");
    EXPECT_EQ(moon_satellite_index(), 1);
    EXPECT_FALSE(is_moon_satellite(0));
    EXPECT_TRUE(is_moon_satellite(1));
}

TEST_F(Satellites, MalformedRecordsAreSkippedWholeAndTheRestLoad) {
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load_satellites(fixture_directory("solar/malformed_satellites")));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(satellite_count(), 2);
    EXPECT_EQ(satellite_key(0), "SAT_M_PHOBOS");
    EXPECT_EQ(satellite_key(1), "SAT_M_DEIMOS");
    // A value is one number read whole, blanks around it allowed: "+5.1" is 5.1, while "7.8km" and
    // "0x2710" are none and skip their records.
    EXPECT_EQ(satellites[1].radii[0], 7.8);
    EXPECT_EQ(satellites[1].radii[2], 5.1);
    EXPECT_EQ(satellites[1].mean_motion, 285.1618790);
    EXPECT_EQ(body_rotations.at(size_t(satellites[1].rotation)).type, 2);
    // One line for the file that counts the skipped records and names the first; nothing of any of
    // them left behind.
    for (const char* key :
         {"SAT_X_WORD", "SAT_X_NAN", "SAT_X_HUGE", "SAT_X_SHORT", "SAT_X_NO_POLE", "SAT_X_FRAME", "SAT_X_SUN",
          "SAT_X_VULCAN", "SAT_X_UNIT", "SAT_X_HEX", "SAT_X_OPEN"})
        EXPECT_EQ(find_object_index(key), -1) << key;
    EXPECT_NE(errors.find("malformed_satellites/satellites.dat: 11 records dropped; the first: the record "
                          "\"SAT_X_WORD\": "),
              std::string::npos)
        << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

TEST_F(Satellites, AMissingFileLeavesTheTableAsItWas) {
    ASSERT_TRUE(load_satellites(fixture_directory("solar")));
    EXPECT_FALSE(load_satellites(fixture_directory("no_such_directory")));
    EXPECT_EQ(satellite_count(), 4);
}

// Nix's node and periapsis periods are 0: its orbit keeps its orientation; Charon's turns.
TEST_F(Satellites, APrecessionPeriodOfZeroKeepsTheOrbitFixed) {
    ASSERT_TRUE(load_satellites(fixture_directory("solar")));
    const satellite& nix = satellites[find_satellite_index("SAT_P_NIX")];
    const satellite& charon = satellites[find_satellite_index("SAT_P_CHARON")];
    for (double days : {-20000.0, 365.25, 36525.0}) {
        EXPECT_EQ(nix.orientation(nix.epoch + days), nix.orientation(nix.epoch)) << days;
        const vector3<double> normal = charon.orientation(charon.epoch + days).column(2);
        EXPECT_GT((normal - charon.orientation(charon.epoch).column(2)).norm(), 1e-3) << days;
    }
}

// The Moon's ring is its path over 27.3 days about the Earth's current position, the angle pi at the
// date and earlier angles later dates; another satellite's ring is its ellipse about its planet, r = a (1 - e
// cos E).
TEST_F(Satellites, OrbitPointsFollowThePathAboutThePlanet) {
    ASSERT_TRUE(load_satellites(fixture_directory("solar")));
    const double jd = 2460000.5;
    planet_positions[2] = {1e-6, 2e-6, 3e-9};
    planet_positions[4] = {-2e-5, 1e-5, 1e-7};
    satellites[1].orbit_matrix = satellites[1].orientation(jd);
    struct Case {
        float angle;
        double days_after;
    } moon_cases[] = {{float(M_PI), 0}, {0, 13.65}, {float(M_PI / 2), 27.3 / 4}, {float(2 * M_PI), -13.65}};
    for (Case c : moon_cases) {
        const vector3<double> km =
            (satellite_orbit_point_at(0, jd, c.angle) - planet_positions[2]) / double(KM_TO_PC);
        const vector3<double> expected = erfa_moon_ecliptic_km(jd + c.days_after);
        // The ring's short series holds the direction to 0.05 degree and the distance to a few hundred km.
        EXPECT_LT(separation_arcsec(km, expected), 0.05 * 3600) << c.angle;
        EXPECT_NEAR(km.norm(), expected.norm(), 600) << c.angle;
    }
    const satellite& g = satellites[1];
    for (float angle : {0.0f, 1.0f, 3.0f, 5.5f}) {
        const vector3<double> km =
            (satellite_orbit_point_at(1, jd, angle) - planet_positions[4]) / double(KM_TO_PC);
        EXPECT_NEAR(km.norm(), g.a * (1 - g.e * std::cos(double(angle))), 1e-3) << angle;
        EXPECT_LT(std::abs(dot(km.normalized(), g.orbit_matrix.column(2))), 1e-12) << "in the orbit plane";
    }
    EXPECT_EQ(satellite_orbit_point_at(4, jd, 0), (vector3<double>{}));
    satellites[1].distance_scale = 25;
    const vector3<double> far = satellite_orbit_point_at(1, jd, 1) - planet_positions[4];
    EXPECT_NEAR(far.norm() / double(KM_TO_PC), 25 * g.a * (1 - g.e * std::cos(1.0)), 1e-2);
    planet_positions[2] = planet_positions[4] = {};
}

}  // namespace

// The Sun and the nine major bodies as the start-up loading leaves them: records, rotation entries,
// scene objects and labels, orbit records and curves, and the trajectory files of the data directory
// used by the position code; orbits and trajectories against ERFA.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "../../tools/ppi_from_erfa.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/body_services.h"
#include "core/cf96_ephemeris.h"
#include "core/planet_records.h"
#include "core/seam.h"
#include "core/space_curves.h"
#include "formats/color_table.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "gfx/label.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "solar/particle_ring.h"
#include "solar/planet_orbits.h"
#include "solar/planet_trajectories.h"
#include "solar/planets.h"
#include "solar/sun.h"
#include "support/loaded_bodies.h"

namespace {

constexpr double MARS_FIRST = 2451000.5, MARS_LAST = 2452000.5;  // tests/fixtures/solar/Mars.ppi
constexpr double MARS_SEGMENT_DAYS = 8;

class SolarBodies : public testing::Test {
  protected:
    seam_guard<body_services> services{solar_body_services};
    vector3<double> saved_sun = sun_position;
    directory_slot saved_data = directories[DIR_DATA];

    void SetUp() override {
        clear_loaded_planets();
        space_curves.clear();
        for (kvl_trajectory& t : planet_trajectories) t = {};
        sun_trajectory = {};
        clear_color_table();
        read_ini_colors(profile_file{});
    }
    void TearDown() override {
        sun_position = saved_sun;
        directories[DIR_DATA] = saved_data;
        SetUp();
    }
};

// The label of a scene object, found by its key.
const kvl_label& label_of(const std::string& key) {
    const int object = find_object_index("LABEL_" + key);
    EXPECT_GE(object, 0) << key;
    return labels.at(size_t(scene_objects.at(size_t(object)).object.index));
}

TEST_F(SolarBodies, PlanetsGetTheirRecordsObjectsRotationsAndLabels) {
    init_sun_object();
    load_planets();
    ASSERT_EQ(planets.size(), 9u);
    const char* keys[] = {"PLNT_MERCURY", "PLNT_VENUS",  "PLNT_EARTH",   "PLNT_MARS", "PLNT_JUPITER",
                          "PLNT_SATURN",  "PLNT_URANUS", "PLNT_NEPTUNE", "PLNT_PLUTO"};
    for (int i = 0; i < 9; ++i) {
        const planet& p = planets[size_t(i)];
        EXPECT_EQ(p.key, keys[i]);
        const int object = find_object_index(keys[i]);
        ASSERT_GE(object, 0);
        EXPECT_EQ(scene_objects[size_t(object)].object.kind, OBJECT_PLANET);
        EXPECT_EQ(scene_objects[size_t(object)].object.index, i);
        EXPECT_EQ(scene_objects[size_t(object)].object.flag, 1);
        ASSERT_EQ(p.rotation, rotation_index_of(keys[i]));
        EXPECT_EQ(body_rotations.at(size_t(p.rotation)).family, ROTATION_PLANET);
        EXPECT_EQ(body_rotations.at(size_t(p.rotation)).type, i);
        EXPECT_EQ(planet_rotation_index(i), p.rotation);
        EXPECT_EQ(label_of(keys[i]).owner, object);
        EXPECT_EQ(p.texture, 0u);
        EXPECT_EQ(p.ring, i == 5 ? 0 : i == 6 ? 1 : -1) << "Saturn and Uranus carry the rings";
    }
    EXPECT_EQ(planet_rotation_index(9), -1);
    EXPECT_EQ(planets[2].radius, 6378.1366);
    EXPECT_EQ(planets[3].normal_map_file, "mars_normal.png");
    EXPECT_EQ(planets[4].normal_map_file, "");
    ASSERT_EQ(ring_list.size(), 2u);
    EXPECT_EQ(ring_list[0].texture_file, "saturn_rings.png");
    EXPECT_FLOAT_EQ(ring_list[0].value, 1.0f);
    EXPECT_FLOAT_EQ(ring_list[1].inner_radius, 1.487f);
    EXPECT_FLOAT_EQ(ring_list[1].value, 0.2f);

    // Labels stand 1.4 radii out (real scale at loading); the Sun's is larger and of its own colour.
    const kvl_label& mars = label_of("PLNT_MARS");
    EXPECT_NEAR(mars.offset_factor, 1.4 * 3396.19 / 3.0856775814913673e13, 1e-7 * mars.offset_factor);
    const kvl_label& sun = label_of("SUN");
    EXPECT_EQ(scene_objects[size_t(find_object_index("SUN"))].object.kind, OBJECT_SUN);
    EXPECT_EQ(sun.owner, sun_object_index());
    EXPECT_EQ(sun.color_key, "NameSpecialObject");
    EXPECT_EQ(sun.text_scale, global_settings.color.special_object_name_size);
    EXPECT_NEAR(sun.offset_factor, 1.4 * 696000 / 3.0856775814913673e13, 1e-7 * sun.offset_factor);
}

// Pluto is drawn as a dwarf planet: its label and its orbit take the dwarf-planet keys.
TEST_F(SolarBodies, PlutoTakesTheDwarfPlanetKeys) {
    load_planets();
    init_planet_orbits();
    ASSERT_EQ(space_curves.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const bool pluto = i == 8;
        const kvl_label& label = label_of(planets[size_t(i)].key);
        EXPECT_EQ(label.color_key, pluto ? "NameDwarfPlanet" : "NameObject") << i;
        EXPECT_EQ(label.text_scale, pluto ? global_settings.color.dwarf_planet_name_size
                                          : global_settings.color.object_name_size);
        const space_curve& curve = space_curves[size_t(i)];
        EXPECT_EQ(curve.color_key, pluto ? "OrbitDwarfPlanet" : "OrbitPlanet") << i;
        EXPECT_EQ(curve.owner.kind, OBJECT_PLANET);
        EXPECT_EQ(curve.owner.index, i);
        EXPECT_EQ(curve.line_width, global_settings.color.orbit_width);
        EXPECT_TRUE(curve.points.empty());
    }
}

double angle_between(const vector3<double>& a, const vector3<double>& b) {
    return std::atan2(cross(a, b).norm(), dot(a, b));
}

// Heliocentric, J2000 ecliptic, AU.
vector3<double> erfa_heliocentric(int i, double jd) {
    double pv[2][3];
    eraPlan94(jd, 0, i + 1, pv);
    return frame_r1(OBLIQUITY_J2000_IAU1976) * vector3<double>{pv[0][0], pv[0][1], pv[0][2]};
}

// The mean elements at their epoch put each planet where ERFA has it, within what mean elements
// leave out: under 0.1 degree, but the mutual perturbations of Uranus and Neptune reach a degree.
// The mean motion is Gauss's constant over a^1.5.
TEST_F(SolarBodies, MeanElementOrbitsPlaceThePlanetsAtTheirEpoch) {
    normalise_planet_elements();
    constexpr double gauss_k = 0.01720209895;  // IAU (1976), radians per day at 1 AU
    for (int i = 0; i < 9; ++i) {
        const orbit_elements& orbit = osculating_orbits[i];
        EXPECT_EQ(orbit.epoch, 2452640.5);
        EXPECT_NEAR(orbit.n * std::pow(orbit.a, 1.5), gauss_k * 180 / M_PI, 1e-9) << i;
        EXPECT_GT(orbit.M0, -180) << i;
        EXPECT_LE(orbit.M0, 180) << i;
        if (i == 8) continue;  // ERFA has no Pluto
        const vector3<double> p = orbit_position_at_time(orbit, 2452640.5);
        const vector3<double> expected = erfa_heliocentric(i, 2452640.5);
        EXPECT_LT(angle_between(p, expected) * 180 / M_PI, i >= 6 ? 1.5 : 0.1) << i;
        EXPECT_NEAR(p.norm() / expected.norm(), 1, 0.01) << i;
    }
}

// Mars.ppi, written by make_ppi from ERFA, read from the data directory (not the working directory)
// and used by the position code inside its span; outside it the mean elements take over.
TEST_F(SolarBodies, MarsTrajectoryFileDrivesItsPositionInsideItsSpan) {
    set_directory(directories[DIR_DATA], std::string(KVL_FIXTURES_DIR) + "/solar");
    ASSERT_FALSE(ephemeris_has_body(cf96, 3)) << "no ephemeris file in this test";
    load_planet_trajectories();
    ASSERT_TRUE(planet_trajectories[3].loaded);
    EXPECT_FALSE(planet_trajectories[0].loaded) << "no Mercury.ppi there";
    EXPECT_EQ(planet_trajectories[3].first_time, MARS_FIRST);
    EXPECT_EQ(planet_trajectories[3].last_time, MARS_LAST);

    // The error of a cubic over 8 days of Mars's orbit stays below 10 km.
    static_assert(MARS_SEGMENT_DAYS == 8);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> inside(MARS_FIRST, MARS_LAST);
    for (int k = 0; k < 200; ++k) {
        const double jd = inside(random);
        const vector3<double> expected = ppi_body_position_km(3, jd) * KM_IN_PC_EXACT;
        EXPECT_LT((planet_position(3, jd) - expected).norm() / KM_IN_PC_EXACT, 10.0) << jd;
    }

    for (double jd : {MARS_FIRST - 300.0, MARS_LAST + 100.0}) {
        sun_position = ppi_body_position_km(-1, jd) * KM_IN_PC_EXACT;
        const vector3<double> heliocentric = (planet_position(3, jd) - sun_position) * (1 / double(AU_IN_PC));
        const vector3<double> expected = erfa_heliocentric(3, jd);
        // AU: what the mean elements leave out, some 2 arcminutes seen from the Sun.
        EXPECT_LT((heliocentric - expected).norm(), 1e-3) << jd;
        const vector3<double> end = interp_trajectory_point(planet_trajectories[3], jd);
        EXPECT_GT((planet_position(3, jd) - end).norm(), 0.1 * double(AU_IN_PC)) << "not the clamped end";
    }
}

TEST_F(SolarBodies, MissingTrajectoryFilesLeaveTheSeries) {
    set_directory(directories[DIR_DATA], std::string(KVL_FIXTURES_DIR) + "/no_such_directory");
    testing::internal::CaptureStderr();
    load_planet_trajectories();
    const std::string sun_file = make_path(directories[DIR_DATA], "Sun.ppi");
    load_sun_trajectory(sun_file);
    const std::string printed = testing::internal::GetCapturedStderr();
    // Named with the reason, as every other file that does not open.
    EXPECT_NE(printed.find("Cannot open " + sun_file +
                           ": No such file or directory: the Sun stays at the barycentre\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("Cannot open " + make_path(directories[DIR_DATA], planet_trajectory_files[3]) +
                           ": No such file or directory: the planet's positions are computed without it\n"),
              std::string::npos)
        << printed;
    EXPECT_FALSE(sun_trajectory.loaded);
    for (const kvl_trajectory& t : planet_trajectories) EXPECT_FALSE(t.loaded);
    vector3<double> point;
    EXPECT_FALSE(solar_body_services.trajectory_point(3, 2451545, point));
    EXPECT_FALSE(solar_body_services.trajectory_point(-1, 2451545, point));
    EXPECT_FALSE(solar_body_services.trajectory_point(9, 2451545, point));
}

}  // namespace

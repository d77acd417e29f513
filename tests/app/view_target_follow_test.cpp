// With the clock stopped, following a body in the planetarium view turns the stored view direction
// onto it at once: the azimuth and altitude that the read-out shows and a saved state keeps are the
// body's, as ERFA places it from the site, not the direction held before.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_command_handlers.h"
#include "core/body_rotation_table.h"
#include "core/current_time.h"
#include "core/seam.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "script/object_table.h"
#include "script/state_capture.h"
#include "script/state_file.h"
#include "solar/orbit_curves.h"
#include "solar/planet_orbits.h"
#include "solar/planets.h"
#include "solar/satellites.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"
#include "solar/view_target_tracking.h"
#include "support/erfa_horizon.h"
#include "support/fixture_solar_system.h"
#include "support/loaded_bodies.h"
#include "support/scratch_directory.h"
#include "support/state_engine.h"

namespace {

constexpr double DELTA_T = 69.2;  // seconds, 2026
constexpr int earth = 2;

// ERFA's azimuth and altitude (degrees) of a geocentric body given in the scene's axes (au), seen from
// a site on the WGS84 ellipsoid: the site brought from the Earth's axes of date to J2000 takes the
// parallax, which moves the Moon by up to a degree.
void erfa_topocentric(const vector3<double>& body_au, double jd_tt, double lon, double lat, double height_m,
                      double& az, double& alt) {
    double terrestrial[3], of_date[3], site[3], rz[3][3], rnpb[3][3];
    eraGd2gc(ERFA_WGS84, lon * ERFA_DD2R, lat * ERFA_DD2R, height_m, terrestrial);
    eraIr(rz);
    eraRz(-eraGst06a(jd_tt - DELTA_T / 86400, 0, jd_tt, 0), rz);
    eraRxp(rz, terrestrial, of_date);
    eraPnm06a(jd_tt, 0, rnpb);
    eraTrxp(rnpb, of_date, site);
    double ecliptic[3] = {body_au.x, body_au.y, body_au.z}, r[3][3], body[3], seen[3], ra, dec;
    eraIr(r);
    eraRx(-OBLIQUITY_J2000_IAU1976, r);
    eraRxp(r, ecliptic, body);
    for (int i = 0; i < 3; ++i) seen[i] = body[i] * ERFA_DAU - site[i];
    eraC2s(seen, &ra, &dec);
    erfa_az_alt(jd_tt, DELTA_T, eraAnp(ra) / ERFA_DD2R, dec / ERFA_DD2R, lon, lat, az, alt);
}

// The real planets, the fixture's Moon and the real position update, the mode command as the program
// registers it, and the planetarium view on the Earth looking south-southwest 18 degrees up.
class FollowedBodyDirection : public state_engine_test {
  protected:
    seam_guard<time_change_services> time_changes{time_change_calls};
    camera_state saved_camera = scene_camera;
    location saved_site = current_location();
    double saved_jd = current_jd();

    void SetUp() override {
        state_engine_test::SetUp();
        register_app_command_handlers();
        clear_loaded_planets();
        clear_loaded_satellites();
        ASSERT_TRUE(load_fixture_solar_system());
        mode_array[MODE_MAIN].store(MODE_MAIN_PLANETARIUM);
        mode_array[TARGET].store(find_object_index(planets[earth].key));
        mode_array[VIEW_TARGET].store(get_mode(TARGET));
        // The fresh rotation entries evaluated at the first time set, whatever time an earlier test
        // left.
        rotation_refresh = {};
        planet_refresh = {};
    }
    void TearDown() override {
        scene_camera = saved_camera;
        planetarium_azimuth = 180;
        planetarium_latitude = 18;
        move_location_to(float(saved_site.longitude), float(saved_site.latitude));
        set_current_jd(saved_jd);
        clear_loaded_planets();
        clear_loaded_satellites();
        state_engine_test::TearDown();
    }
    // The site and time set as commands set them, and a frame run; the clock stopped there.
    static void stand_at(double lon, double lat, double jd_tt) {
        move_location_to(float(lon), float(lat));
        set_pending_jd(jd_tt);
        update_scene_state();
        planetarium_azimuth = 200;
        planetarium_latitude = 18;
    }
    static void set_mode(int mode, int value) { exec_command(COMMAND_SET_MODE, mode_option{mode, value}); }
};

TEST_F(FollowedBodyDirection, FollowingTurnsTheStoredDirectionOntoTheBodyAtOnce) {
    struct row {
        const char* why;
        const char* key;
        double jd_ut, lon, lat;
        bool by_mode;  // following switched on for a view target chosen before, else SetViewTarget
    } rows[] = {
        {"a crescent Moon over Tokyo", "SAT_E_MOON", 2461386.8194444, 139.767, 35.681, false},
        {"the first quarter over Tokyo", "SAT_E_MOON", 2461391.9166667, 139.767, 35.681, false},
        {"the full Moon below the Atacama horizon, chosen before", "SAT_E_MOON", 2461399.0833333, -70.4,
         -24.6, true},
        {"the Sun at Greenwich", "SUN", 2461389.0, 0.0, 51.48, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        set_mode(VIEW_TARGET_MODE, 0);
        set_mode(VIEW_TARGET, get_mode(TARGET));
        const double jd_tt = r.jd_ut + DELTA_T / 86400;
        stand_at(r.lon, r.lat, jd_tt);
        const int body = find_object_index(r.key);
        ASSERT_GE(body, 0);
        if (r.by_mode) {
            mode_array[VIEW_TARGET].store(body);
            set_mode(VIEW_TARGET_MODE, 1);
        } else {
            set_mode(VIEW_TARGET, body);
        }
        ASSERT_EQ(get_mode(VIEW_TARGET_MODE), 1);
        vector3<double> moon, sun;
        erfa_moon_and_sun(r.jd_ut, moon, sun);
        double az, alt;
        erfa_topocentric(std::string(r.key) == "SUN" ? sun : moon, jd_tt, r.lon, r.lat,
                         current_location().ellipsoidal_height, az, alt);
        EXPECT_NEAR(std::remainder(planetarium_azimuth - az, 360.0) * std::cos(alt * ERFA_DD2R), 0, 0.05);
        EXPECT_NEAR(planetarium_latitude, alt, 0.05);
        const kvl_state_object state = capture_current_state();
        EXPECT_EQ(state.planetarium_azimuth, planetarium_azimuth);
        EXPECT_EQ(state.planetarium_latitude, planetarium_latitude);
    }
}

// A jump in time, as a SetDateTime with the clock stopped, re-aims the followed Moon from where the
// observer stands at the new time, not from where the last frame's camera stood.
TEST_F(FollowedBodyDirection, AJumpInTimeReaimsFromTheObserverAtTheNewTime) {
    const double lon = 139.767, lat = 35.681, start = 2461386.82;
    stand_at(lon, lat, start);
    set_mode(VIEW_TARGET, find_object_index("SAT_E_MOON"));
    for (const double days : {0.01, 0.1, 1.0, 30.0}) {
        SCOPED_TRACE(days);
        const double jd_tt = start + days;
        set_pending_jd(jd_tt);
        update_scene_state();
        vector3<double> moon, sun;
        erfa_moon_and_sun(jd_tt - DELTA_T / 86400, moon, sun);
        double az, alt;
        erfa_topocentric(moon, jd_tt, lon, lat, current_location().ellipsoidal_height, az, alt);
        EXPECT_NEAR(std::remainder(planetarium_azimuth - az, 360.0) * std::cos(alt * ERFA_DD2R), 0, 0.05);
        EXPECT_NEAR(planetarium_latitude, alt, 0.05);
    }
}

// The state file keeps the followed body's direction, as written with three decimals.
TEST_F(FollowedBodyDirection, ASavedStateKeepsTheFollowedDirection) {
    const scratch_directory scratch("kvl_followed_state");
    stand_at(139.767, 35.681, 2461386.82);
    set_mode(VIEW_TARGET, find_object_index("SAT_E_MOON"));
    ASSERT_NE(planetarium_azimuth, 200);
    ASSERT_TRUE(write_state_file("state.kvd"));
    std::ifstream in("state.kvd");
    std::stringstream text;
    text << in.rdbuf();
    char azimuth[32], altitude[32];
    std::snprintf(azimuth, sizeof azimuth, "SetPlanetariumAzimuth(%.3lf)", double(planetarium_azimuth));
    std::snprintf(altitude, sizeof altitude, "SetPlanetariumLatitude(%.3lf)", double(planetarium_latitude));
    EXPECT_NE(text.str().find(azimuth), std::string::npos) << text.str();
    EXPECT_NE(text.str().find(altitude), std::string::npos) << text.str();
}

}  // namespace

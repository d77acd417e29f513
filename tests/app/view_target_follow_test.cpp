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
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "core/seam.h"
#include "core/vector.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "gfx/ui_strings.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "scene/state_capture.h"
#include "scene/state_file.h"
#include "scene/view_commands.h"
#include "script/object_table.h"
#include "script/value_commands.h"
#include "solar/orbit_curves.h"
#include "solar/planet_orbits.h"
#include "solar/solar_system_positions.h"
#include "solar/sun.h"
#include "solar/view_target_tracking.h"
#include "support/erfa_horizon.h"
#include "support/fixture_solar_system.h"
#include "support/loaded_bodies.h"
#include "support/scratch_directory.h"
#include "support/state_engine.h"
#include "ui/landing_commands.h"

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
    std::vector<std::string> saved_strings = ui_string_items();
    float saved_angle = view_angle;

    void SetUp() override {
        state_engine_test::SetUp();
        register_app_command_handlers();
        register_landing_commands();
        register_value_commands();
        register_view_commands();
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
        set_view_angle(saved_angle);
        planetarium_azimuth = 180;
        planetarium_latitude = 18;
        location_list.clear();
        location_list.append(default_location(), DEFAULT_LOCATION_KEY);
        make_landing_site_current(DEFAULT_LOCATION_KEY);
        location_list.clear();
        replace_ui_string_table(string_table_of_items(saved_strings));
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
    // The stored direction is the body's as ERFA places it from where the observer stands now, and a
    // captured state keeps it.
    static void expect_facing(const char* key, double jd_ut) {
        const double jd_tt = jd_ut + DELTA_T / 86400;
        const location here = current_location();
        vector3<double> moon, sun;
        erfa_moon_and_sun(jd_ut, moon, sun);
        double az, alt;
        erfa_topocentric(std::string(key) == "SUN" ? sun : moon, jd_tt, here.longitude, here.latitude,
                         here.ellipsoidal_height, az, alt);
        EXPECT_NEAR(std::remainder(planetarium_azimuth - az, 360.0) * std::cos(alt * ERFA_DD2R), 0, 0.05);
        EXPECT_NEAR(planetarium_latitude, alt, 0.05);
        const kvl_state_object state = capture_current_state();
        EXPECT_EQ(state.planetarium_azimuth, planetarium_azimuth);
        EXPECT_EQ(state.planetarium_latitude, planetarium_latitude);
    }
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
        expect_facing(r.key, r.jd_ut);
    }
}

// With the clock stopped, a new site while following re-aims the stored direction from the new site
// at once, by every command that moves the observer.
TEST_F(FollowedBodyDirection, ANewSiteReaimsTheFollowedBodyFromThere) {
    location atacama;
    atacama.longitude = -67.755f;
    atacama.latitude = -23.029f;
    atacama.ellipsoidal_height = 5050;
    location_list.append(atacama, "ATACAMA");
    struct row {
        const char* why;
        const char* key;
        double jd_ut, lon, lat;
        const char* site;  // SetLandingSite to this key, else SetLonLat to the point
        double to_lon, to_lat;
    } rows[] = {
        {"the crescent Moon, Tokyo to the Atacama site", "SAT_E_MOON", 2461386.8194444, 139.767, 35.681,
         "ATACAMA", 0, 0},
        {"the full Moon up in Tokyo, below the Atacama horizon", "SAT_E_MOON", 2461399.0833333, 139.767,
         35.681, nullptr, -70.4, -24.6},
        {"the Sun at Greenwich, under Tokyo's night", "SUN", 2461389.0, 0.0, 51.48, nullptr, 139.767, 35.681},
        {"the Moon, a landing at the Atacama site's point", "SAT_E_MOON", 2461391.9166667, 139.767, 35.681,
         "land", -67.755, -23.029},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        set_mode(VIEW_TARGET_MODE, 0);
        set_mode(VIEW_TARGET, get_mode(TARGET));
        stand_at(r.lon, r.lat, r.jd_ut + DELTA_T / 86400);
        set_mode(VIEW_TARGET, find_object_index(r.key));
        ASSERT_EQ(get_mode(VIEW_TARGET_MODE), 1);
        if (r.site == nullptr)
            exec_command(COMMAND_SET_LON_LAT, vector2<float>{float(r.to_lon), float(r.to_lat)});
        else if (std::string(r.site) == "land")
            land_at_lonlat(float(r.to_lon), float(r.to_lat), true);
        else
            exec_command(COMMAND_SET_LANDING_SITE, std::string(r.site));
        ASSERT_NEAR(current_location().longitude,
                    r.site && std::string(r.site) == "ATACAMA" ? -67.755 : r.to_lon, 1e-4);
        expect_facing(r.key, r.jd_ut);
    }
}

// Without following in the planetarium a new site leaves the stored direction as it was.
TEST_F(FollowedBodyDirection, ANewSiteLeavesAnUnfollowedDirection) {
    struct row {
        const char* why;
        int main_mode, view_target_mode;
    } rows[] = {
        {"the planetarium without following", MODE_MAIN_PLANETARIUM, 0},
        {"following in the space view", MODE_MAIN_SPACE, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        stand_at(139.767, 35.681, 2461386.82);
        mode_array[VIEW_TARGET].store(find_object_index("SAT_E_MOON"));
        mode_array[VIEW_TARGET_MODE].store(r.view_target_mode);
        mode_array[MODE_MAIN].store(r.main_mode);
        exec_command(COMMAND_SET_LON_LAT, vector2<float>{-70.4f, -24.6f});
        EXPECT_EQ(planetarium_azimuth, 200);
        EXPECT_EQ(planetarium_latitude, 18);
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

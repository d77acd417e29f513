// Landing and take-off: when a landing is allowed and what it sets, a landing set that lands again,
// the take-off's scale, LandingInit's records on a controller, the site frame of the Earth against
// ERFA, and a location set only at finite coordinates.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/current_time.h"
#include "formats/command_ids.h"
#include "scene/camera_orientations.h"
#include "scene/landing.h"
#include "scene/landing_site.h"
#include "scene/surface_frames.h"
#include "script/command.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "script/no_param_commands.h"
#include "solar/landing_positions.h"
#include "support/landing_world.h"
#include "support/machine_role.h"
#include "ui/landing_commands.h"

namespace {

using namespace landing_world;

class Landing : public landing_world_test {
  protected:
    void SetUp() override {
        landing_world_test::SetUp();
        register_no_param_commands();
        register_landing_commands();
        // A time an earlier test asked for would otherwise become current in the middle of a landing.
        update_positions_if_time_changed();
        // Landing and take-off bring the planets up to the present: the Earth stands there from the start.
        bring_positions_up_to_date();
        saved_jd = current_jd();
        mode_array[TARGET] = planet;
        set_head_orientation({0, 1, 0, 0});
        take_records();
    }
    void TearDown() override {
        set_head_orientation({});
        set_current_jd(saved_jd);
        landing_world_test::TearDown();
    }
    // The camera `radii` Earth radii from the Earth's centre, above (longitude 10, latitude 20).
    void place_camera(double radii) {
        const double r = earth_radius_km * KM_IN_PC_EXACT;
        scene_camera.position = earth_position + surface_direction(0, 10, 20) * (r * radii);
        set_observer_orientation(landing_view_orientation(scene_object(planet), 10, 20, 70));
    }
    static void run(int id) { kvl_command_no_param(id).exec(); }

    double saved_jd = 0;
};

// A planet must fill tan(20 degrees) of radius over distance (2.75 radii away); a display machine
// lands without the test, yet the planet's own steps stay guarded there.
TEST_F(Landing, LandingThresholdAndSteps) {
    const struct {
        const char* what;
        machine_role role;
        bool planet;
        double radii;
        bool lands;
    } rows[] = {
        {"near enough", machine_role::controller, true, 2.7, true},
        {"just too far", machine_role::controller, true, 2.8, false},
        {"not a planet", machine_role::stand_alone, false, 1.1, false},
        {"display machine, far away", machine_role::display_machine, true, 1e3, true},
        {"display machine, no planet", machine_role::display_machine, false, 1e3, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const scoped_machine_role role(r.role);
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        mode_array[TARGET] = r.planet ? planet : 0;
        place_camera(r.radii);
        set_head_orientation({0, 1, 0, 0});
        planetarium_latitude = 18;
        const float pole_angle = target_pole_angle();
        move_location_to(0, 0);
        run(COMMAND_LAND);
        EXPECT_EQ(get_mode(MODE_MAIN), r.lands ? MODE_MAIN_PLANETARIUM : MODE_MAIN_SPACE);
        if (!r.lands) continue;
        EXPECT_EQ(get_head_orientation(), (quaternion<double>{})) << "the head straightened";
        EXPECT_EQ(planetarium_latitude, r.planet ? 5 : 18);
        if (!r.planet) continue;
        EXPECT_NEAR(current_location().longitude, 10, 1e-3) << "landed below the camera";
        EXPECT_NEAR(current_location().latitude, 20, 1e-3);
        EXPECT_FLOAT_EQ(planetarium_azimuth, pole_angle) << "facing the way the camera looked";
        EXPECT_EQ(view_angle, 45);
    }
}

// The nesting guard ends a landing set that lands again, with one line, and the outer landing ends.
TEST_F(Landing, ALandingSetThatLandsAgainIsCutShort) {
    ASSERT_TRUE(
        read_command_def_file(std::string(KVL_FIXTURES_DIR) + "/script/at_landing_lands.kvd", PROGRAM_SLOT));
    place_camera(1.5);
    testing::internal::CaptureStderr();
    run(COMMAND_LAND);
    const std::string errors = testing::internal::GetCapturedStderr();
    clear_command_set_slot(PROGRAM_SLOT);
    EXPECT_EQ(errors, "Command set AT_LANDING cut short: sets nested too deep or too many commands\n");
    EXPECT_EQ(get_mode(MODE_MAIN), MODE_MAIN_PLANETARIUM);
}

TEST_F(Landing, TakeOffLeavesThePlanetAtAScaleOfItsRadius) {
    const scoped_machine_role controller(machine_role::controller);
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    move_location_to(10, 20);
    planetarium_azimuth = 70;
    // The view as it was: the take-off brings the planet's rotation up to date after it turns the camera.
    const quaternion<double> expected = landing_view_orientation();
    run(COMMAND_TAKE_OFF);
    EXPECT_EQ(get_mode(MODE_MAIN), MODE_MAIN_SPACE);
    EXPECT_NEAR(current_scale(), 0.005 * earth_radius_km * 1000 * M_TO_PC, 1e-20);
    EXPECT_EQ(get_head_orientation(), (quaternion<double>{}));
    const quaternion<double> q = get_scene_camera().orientation;
    EXPECT_NEAR(std::abs(q.w * expected.w + q.x * expected.x + q.y * expected.y + q.z * expected.z), 1, 1e-9)
        << "looking along the ground as the planetarium view did";
    EXPECT_EQ(record_ids(take_records()), std::vector<int>{COMMAND_TAKE_OFF});
}

TEST_F(Landing, LandingInitLandsOnTheEarthAtTheSiteWithoutAModeRecord) {
    const scoped_machine_role controller(machine_role::controller);
    mode_array[TARGET] = 0;
    move_location_to(1, 2);
    for (const bool scale_below_the_earths_view : {true, false}) {
        SCOPED_TRACE(scale_below_the_earths_view);
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        view_scale = scale_below_the_earths_view ? 1e-30 : 1;
        take_records();
        take_effects();
        landing_init();
        const std::vector<int> expected =
            scale_below_the_earths_view
                ? std::vector<int>{COMMAND_SET_SCALE, COMMAND_SET_PLANETARIUM_LATITUDE,
                                   COMMAND_SET_PLANETARIUM_AZIMUTH}
                : std::vector<int>{COMMAND_SET_PLANETARIUM_LATITUDE, COMMAND_SET_PLANETARIUM_AZIMUTH};
        EXPECT_EQ(record_ids(take_records()), expected);
        EXPECT_EQ(get_mode(MODE_MAIN), MODE_MAIN_PLANETARIUM);
        EXPECT_EQ(get_mode(TARGET), planet);
        EXPECT_EQ(get_mode(VIEW_TARGET), planet);
        EXPECT_EQ(planetarium_azimuth, 180);
        EXPECT_EQ(planetarium_latitude, 18);
        EXPECT_EQ(view_angle, 45);
        EXPECT_EQ(current_location().longitude, default_location().longitude);
    }
}

// The site frame that the landing builds at the built-in site, against ERFA: the zenith is the
// ellipsoid's normal (the direction in which eraGd2gc moves the site as its height grows), turned by
// the Earth rotation angle; the initial view looks 18 degrees above south in that frame.
TEST_F(Landing, SiteFrameAtTheDefaultSiteAgreesWithErfa) {
    const double jd_tt = 2451545.0 + 200.7, delta_t = 63.8;
    // The landing brings the rotations up to the current time.
    set_current_jd(jd_tt);
    update_body_rotation(0, jd_tt);
    landing_init();
    const location site = current_location();
    const double lon = site.longitude * ERFA_DD2R, lat = site.latitude * ERFA_DD2R;

    double low[3], high[3];
    ASSERT_EQ(eraGd2gc(ERFA_GRS80, lon, lat, 0, low), 0);
    ASSERT_EQ(eraGd2gc(ERFA_GRS80, lon, lat, 1000, high), 0);
    const vector3<double> zenith_fixed =
        vector3<double>{high[0] - low[0], high[1] - low[1], high[2] - low[2]};
    const vector3<double> east_fixed = cross(vector3<double>{0, 0, 1}, zenith_fixed).normalized();
    const vector3<double> north_fixed = cross(zenith_fixed.normalized(), east_fixed);
    const double h = 18 * ERFA_DD2R;
    const vector3<double> view_fixed = north_fixed * -std::cos(h) + zenith_fixed.normalized() * std::sin(h);
    const double era = eraEra00(2451545.0, jd_tt - delta_t / 86400 - 2451545.0);
    const auto to_sky = [era](const vector3<double>& v) {
        return vector3<double>{v.x * std::cos(era) - v.y * std::sin(era),
                               v.x * std::sin(era) + v.y * std::cos(era), v.z};
    };

    const quaternion<double> take_off =
        landing_view_orientation(scene_object(planet), site.longitude, site.latitude, planetarium_azimuth);
    EXPECT_LT(angle_arcmin(MAT_ECL_TO_EQ * column(take_off, 2), to_sky(zenith_fixed)), 1);
    const camera_state camera = update_scene_state()->camera;
    EXPECT_LT(angle_arcmin(MAT_ECL_TO_EQ * camera.view_dir, to_sky(view_fixed)), 1);
    // Placed on the ellipsoid above the Earth's centre.
    EXPECT_NEAR((camera.position - earth_position).norm() / KM_IN_PC_EXACT, 6371.5, 10);
}

TEST_F(Landing, LocationOnlyAtFiniteCoordinates) {
    const float nan = std::nanf("");
    exec_command(COMMAND_SET_LON_LAT, vector2<float>{10, 20});
    exec_command(COMMAND_SET_LON_LAT, vector2<float>{nan, 3});
    exec_command(COMMAND_SET_LON_LAT, vector2<float>{3, nan});
    EXPECT_EQ(current_location().longitude, 10);
    EXPECT_EQ(current_location().latitude, 20);
}

}  // namespace

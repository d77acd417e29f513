// Landing on the target: the view orientation at a surface point, the point below the camera and the
// pole angle that turns a take-off back into the same azimuth, LandingInit's records on a controller,
// and the site frame of the Earth against ERFA.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/angle_units.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/seam.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "scene/camera_bodies.h"
#include "scene/camera_math.h"
#include "scene/fixed_objects.h"
#include "scene/landing.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/scene_state.h"
#include "scene/surface_frames.h"
#include "script/command_services.h"
#include "script/object_table.h"
#include "script/value_commands.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

constexpr int earth = 2;
constexpr double earth_radius_km = 6378.137;
const vector3<double> earth_position{1, 2, 3};

vector3<double> column(const quaternion<double>& q, int i) {
    return quaternion_to_matrix3(q).column(i);
}

double angle_arcmin(const vector3<double>& a, const vector3<double>& b) {
    return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0, 1.0)) * RAD_TO_DEG * 60;
}

class Landing : public state_engine_test {
  protected:
    seam_guard<object_position_services> positions{object_position_calls};
    seam_guard<camera_body_services> bodies{camera_body_calls};
    seam_guard<command_effect_services> effects{command_effect_calls};
    seam_guard<landing_site_services> site_calls{landing_site_calls};
    camera_state saved_camera = scene_camera;
    double saved_scale = view_scale;
    float saved_angle = view_angle;
    int planet = -1;

    void SetUp() override {
        state_engine_test::SetUp();
        register_value_commands();
        landing_site_calls = {};
        object_position_calls.planet = [](int) { return earth_position; };
        camera_body_calls.planet_count = [] { return 9; };
        camera_body_calls.planet_radius_km = [](int) { return earth_radius_km; };
        camera_body_calls.zoom_factor = [](int) { return 1.0f; };
        camera_body_calls.planet_rotation = [](int i) { return i == earth ? 0 : -1; };
        command_effect_calls.set_satellite_distance_factors = [](bool landed) {
            record_effect(landed ? "satellites landed" : "satellites zoomed");
        };
        command_effect_calls.bring_positions_up_to_date = [] { record_effect("positions now"); };
        clear_scene_objects();
        body_rotations.clear();
        append_body_rotation(ROTATION_PLANET, earth, "EARTH");
        register_object(kvl_object(OBJECT_STAR, 0, 0, 0), "STAR");
        planet = register_object(kvl_object(OBJECT_PLANET, earth, 0, 0), "PLNT_EARTH");
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        location_list.clear();
        location_list.append(default_location(), DEFAULT_LOCATION_KEY);
        set_landing_site(DEFAULT_LOCATION_KEY);
    }
    void TearDown() override {
        clear_scene_objects();
        body_rotations.clear();
        location_list.clear();
        location_list.append(default_location(), DEFAULT_LOCATION_KEY);
        set_landing_site(DEFAULT_LOCATION_KEY);
        location_list.clear();
        scene_camera = saved_camera;
        view_scale = saved_scale;
        set_view_angle(saved_angle);
        planetarium_azimuth = 180;
        planetarium_latitude = 18;
        state_engine_test::TearDown();
    }
};

TEST_F(Landing, ViewOrientationLooksAlongTheGroundAtItsAzimuth) {
    const kvl_object axes(OBJECT_STAR, 0, 0, 0);  // no rotation entry: the scene axes
    // At longitude 0, latitude 0 of the scene axes the zenith is +x, north +z and east +y.
    const struct {
        double azimuth;
        vector3<double> forward;
    } rows[] = {{0, {0, 0, 1}}, {90, {0, 1, 0}}, {180, {0, 0, -1}}, {270, {0, -1, 0}}};
    for (const auto& r : rows) {
        const quaternion<double> q = landing_view_orientation(axes, 0, 0, r.azimuth);
        EXPECT_NEAR((column(q, 1) - r.forward).norm(), 0, 1e-12) << r.azimuth;
        EXPECT_NEAR((column(q, 2) - vector3<double>{1, 0, 0}).norm(), 0, 1e-12) << r.azimuth;
    }
    // At the pole any direction along the ground will do, but it must be one.
    const quaternion<double> pole = landing_view_orientation(axes, 0, 90, 0);
    EXPECT_NEAR(std::sqrt(pole.norm2()), 1, 1e-12);
    EXPECT_NEAR((column(pole, 2) - vector3<double>{0, 0, 1}).norm(), 0, 1e-12);
}

TEST_F(Landing, PointBelowTheCameraAndPoleAngleUndoATakeOff) {
    update_body_rotation(0, 2451545.0 + 1234.5);
    mode_array[TARGET] = planet;
    const double r = earth_radius_km * KM_IN_PC_EXACT;
    const struct {
        double lon, lat, azimuth;
    } rows[] = {{0, 0, 0}, {139.767, 35.681, 90}, {-70.4, -24.6, 200}, {10, 80, 315}, {-179, -5, 45}};
    for (const auto& s : rows) {
        SCOPED_TRACE(s.azimuth);
        scene_camera.position = earth_position + surface_direction(0, s.lon, s.lat) * (r * 1.01);
        set_observer_orientation(landing_view_orientation(scene_object(planet), s.lon, s.lat, s.azimuth));
        const vector2<float> below = surface_point_below_camera();
        EXPECT_NEAR(below.x, s.lon, 1e-3);
        EXPECT_NEAR(below.y, s.lat, 1e-3);
        EXPECT_NEAR(std::remainder(target_pole_angle() - s.azimuth, 360.0), 0, 1e-3);
        // Metres out of parsecs a few units from the origin: good to some metres.
        EXPECT_NEAR(target_distance_m(), earth_radius_km * 1010, 10);
    }
    EXPECT_TRUE(target_is_planet());
    EXPECT_NEAR(target_radius_m(), earth_radius_km * 1000, 1e-6);
    mode_array[TARGET] = 0;  // a star: no planet, no surface
    EXPECT_FALSE(target_is_planet());
    EXPECT_EQ(target_radius_m(), 0);
    EXPECT_EQ(surface_point_below_camera().x, 0);
}

TEST_F(Landing, LandingInitLandsOnTheEarthAtTheSiteWithoutAModeRecord) {
    const scoped_machine_role controller(machine_role::controller);
    mode_array[TARGET] = 0;
    move_current_location(1, 2);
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
        EXPECT_EQ(take_effects(), (std::vector<std::string>{"satellites landed", "positions now"}));
    }
}

// The site frame that the landing builds at the built-in site, against ERFA: the zenith is the
// ellipsoid's normal (the direction in which eraGd2gc moves the site as its height grows), turned by
// the Earth rotation angle; the initial view looks 18 degrees above south in that frame.
TEST_F(Landing, SiteFrameAtTheDefaultSiteAgreesWithErfa) {
    const double jd_tt = 2451545.0 + 200.7, delta_t = 63.8;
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

TEST_F(Landing, TheFixedViewPointIsAPointOfItsOwnAtTheOrigin) {
    fixed_objects.clear();
    init_fixed_view_point();
    ASSERT_EQ(find_object_index("FIXED_VIEW_POINT"), fixed_view_point_object);
    EXPECT_EQ(scene_object(fixed_view_point_object).kind, OBJECT_FIXED_POINT);
    EXPECT_EQ(scene_object(fixed_view_point_object).index, fixed_view_point_index);
    EXPECT_EQ(fixed_objects[size_t(fixed_view_point_index)].type, FIXED_VIEW_POINT_TYPE);
    EXPECT_EQ(fixed_view_point_position(), (vector3<double>{}));
    fixed_objects.clear();
    fixed_view_point_index = fixed_view_point_object = -1;
}

}  // namespace

#pragma once
// A scene with a star and the Earth (a planet of the Earth's radius at a fixed place, its rotation
// entry the first of the table), the default landing site, and the view commands registered, for
// the tests of landing and of the view it makes. Put back after each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/angle_units.h"
#include "core/body_rotation_table.h"
#include "formats/modes.h"
#include "scene/camera_math.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "scene/navigation.h"
#include "scene/scene_state.h"
#include "scene/view_commands.h"
#include "script/object_table.h"
#include "script/value_commands.h"
#include "support/planet_records.h"
#include "support/state_engine.h"

namespace landing_world {

constexpr int earth = 2;
constexpr double earth_radius_km = 6378.137;
// The Earth of the test world is the planets' record itself, which a landing brings up to the present.
inline const vector3<double>& earth_position = planet_positions[EARTH_INDEX];

inline vector3<double> column(const quaternion<double>& q, int i) {
    return quaternion_to_matrix3(q).column(i);
}

inline double angle_arcmin(const vector3<double>& a, const vector3<double>& b) {
    return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0, 1.0)) * RAD_TO_DEG * 60;
}

}  // namespace landing_world

class landing_world_test : public state_engine_test {
  protected:
    planet_records_guard planet_records;
    camera_state saved_camera = scene_camera;
    double saved_scale = view_scale;
    float saved_angle = view_angle;
    int planet = -1;

    void SetUp() override {
        using namespace landing_world;
        state_engine_test::SetUp();
        register_value_commands();
        register_view_commands();
        for (vector3<double>& p : planet_positions) p = {1, 2, 3};
        set_plain_planets(9, earth_radius_km, earth);
        clear_scene_objects();
        body_rotations.clear();
        append_body_rotation(ROTATION_PLANET, earth, "EARTH");
        register_object(kvl_object(OBJECT_STAR, 0, 0, 0), "STAR");
        planet = register_object(kvl_object(OBJECT_PLANET, earth, 0, 0), "PLNT_EARTH");
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        location_list.clear();
        location_list.append(default_location(), DEFAULT_LOCATION_KEY);
        make_landing_site_current(DEFAULT_LOCATION_KEY);
    }
    void TearDown() override {
        clear_scene_objects();
        body_rotations.clear();
        location_list.clear();
        location_list.append(default_location(), DEFAULT_LOCATION_KEY);
        make_landing_site_current(DEFAULT_LOCATION_KEY);
        location_list.clear();
        scene_camera = saved_camera;
        view_scale = saved_scale;
        set_view_angle(saved_angle);
        planetarium_azimuth = 180;
        planetarium_latitude = 18;
        state_engine_test::TearDown();
    }
};

#include <cmath>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/current_time.h"
#include "core/planet_positions.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/camera_bodies.h"
#include "scene/camera_math.h"
#include "scene/camera_orientations.h"
#include "scene/landing_site.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"
#include "script/switches.h"

namespace {

constexpr int earth = 2;
constexpr int planet_count = 9;

// The planetarium on a planet with aberration on sees the sky from a moving body.
bool aberration_applies(const kvl_object& target) {
    return get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM && target.kind == OBJECT_PLANET &&
           is_switch_on(SWITCH_CALC_ABERRATION);
}

bool has_satellite_orbit(int k) {
    return k >= 0 && k < satellite_count();
}

// Where the object is seen from position: from the Earth with aberration on, the planets and
// satellites stand where the light now arriving left them.
vector3<double> seen_position(int object, const vector3<double>& position, const kvl_object& target) {
    const kvl_object o = scene_object(object);
    if (aberration_applies(target) && target.index == earth) {
        if (o.kind == OBJECT_PLANET && o.index >= 0 && o.index < planet_count)
            return planet_position_light_time(o.index, planet_positions_date(), position);
        if (o.kind == OBJECT_SATELLITE && has_satellite_orbit(o.index))
            return satellite_apparent_position(o.index, current_jd(), position);
    }
    return object_view_point(object);
}

// The zenith of the planetarium's ground at the current site, in world axes.
vector3<double> planetarium_zenith() {
    const location site = current_location();
    return local_horizontal_frame(current_target_object(), site.longitude, site.latitude).column(2);
}

// The up direction of mode VIEW_UP_DIRECTION in camera axes (to_camera turns world into camera axes).
vector3<double> view_up(const matrix3<double>& to_camera, const vector3<double>& position) {
    const int up = get_mode(VIEW_UP_DIRECTION);
    // The planetarium's own camera stands level on the ground: the camera's up and the zenith both
    // mean the ground's zenith there, so that a followed body leaves the horizon level.
    if (get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM && (up == 0 || up == 4))
        return to_camera * planetarium_zenith();
    switch (up) {
    case 1:
        return to_camera * vector3<double>{0, 0, 1};
    case 2:
        return to_camera * MAT_EQ_TO_ECL.column(2);
    case 3:
        return to_camera * MAT_GAL_TO_ECL.column(2);
    case 4:
        return to_camera * (position - get_object_position(current_target_object()));
    default:
        return {0, 1, 0};
    }
}

}  // namespace

quaternion<double> calc_look_at_orientation(const vector3<double>& position, const quaternion<double>& q,
                                            int object) {
    if (object == get_mode(TARGET)) return {};
    const kvl_object target = current_target_object();
    vector3<double> d = seen_position(object, position, target) - position;
    if (!(d.norm2() > 0)) return {};
    d = d.normalized();
    if (aberration_applies(target)) d = apply_aberration(d, planet_velocity(target.index));
    const matrix3<double> to_camera = quaternion_to_matrix3(q).transposed();
    const vector3<double> f = (to_camera * d).normalized();
    vector3<double> u = view_up(to_camera, position);
    const vector3<double> z = -f;
    vector3<double> x = cross(u, z);
    // An up direction along the line of sight leaves the roll free: any perpendicular serves.
    x = x.norm2() > 1e-24 ? x.normalized() : get_a_normal_unit_vector(z);
    const vector3<double> y = cross(z, x).normalized();
    return axes_to_quaternion(x, y, z);
}

quaternion<double> calc_head_orientation(const vector3<double>& position, const quaternion<double>& q) {
    const quaternion<double> head = get_head_orientation();
    if (get_mode(VIEW_TARGET_MODE) != 1) return head;
    const int view_target = get_mode(VIEW_TARGET);
    if (view_target >= 0 && view_target == floating_object_index())
        return get_view_change_orientation() * head;
    const int object = view_target == -1 ? get_mode(TARGET) : view_target;
    return calc_look_at_orientation(position, q, object) * head;
}

std::pair<quaternion<double>, quaternion<double>> calc_camera_state(const camera_state& camera, int a,
                                                                    int b) {
    const quaternion<double> q = apply_surface_tilt(camera.position, camera.orientation);
    return {calc_look_at_orientation(camera.position, q, a), calc_look_at_orientation(camera.position, q, b)};
}

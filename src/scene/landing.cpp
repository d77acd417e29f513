/*
 * Derives landing quantities from the current target and camera: a surface-aligned view
 * orientation, the planet's radius and the camera's distance in metres, the point below the camera
 * and the pole's screen azimuth. Positions are scene parsecs, turned into metres with PC_IN_M.
 */
#include "scene/landing.h"

#include <cmath>
#include <mutex>

#include "core/angle_units.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/camera_bodies.h"
#include "scene/camera_math.h"
#include "scene/camera_orientations.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/scene_state.h"
#include "scene/surface_frames.h"
#include "scene/zoom_magnification.h"
#include "script/exec_calls.h"
#include "script/object_table.h"

namespace {

// The target's centre to the camera, scene axes (parsecs).
vector3<double> camera_from_target() {
    return get_scene_camera().position - get_object_position(current_target_object());
}

}  // namespace

quaternion<double> landing_view_orientation(const kvl_object& body, double longitude, double latitude,
                                            double azimuth) {
    const level_heading level = heading_at(surface_rotation_of(body), longitude, latitude, azimuth);
    // x = y x z holds for these columns, so they form a right-handed frame when forward and up are
    // unit and perpendicular.
    return axes_to_quaternion(cross(level.forward, level.up), level.forward, level.up);
}

quaternion<double> landing_view_orientation() {
    const location here = current_location();
    float azimuth;
    {
        const std::lock_guard lock(scene_lock());
        azimuth = planetarium_azimuth;
    }
    return landing_view_orientation(current_target_object(), here.longitude, here.latitude, azimuth);
}

bool target_is_planet() {
    return current_target_object().kind == OBJECT_PLANET;
}

double target_radius_m() {
    const kvl_object target = current_target_object();
    if (target.kind != OBJECT_PLANET) return 0;
    // Kilometres times the magnification of current_zoom_factor(0), then times 1000: 3000 km at
    // factor 2 gives 6,000,000 m.
    return body_planet_radius_km(target.index) * current_zoom_factor(0) * 1000;
}

double target_distance_m() {
    return camera_from_target().norm() * PC_IN_M;
}

vector2<float> surface_point_below_camera() {
    const kvl_object target = current_target_object();
    if (target.kind != OBJECT_PLANET && target.kind != OBJECT_SATELLITE) return {};
    const vector3<double> v = get_rotation_matrix(surface_rotation_of(target), true) * camera_from_target();
    double longitude = std::atan2(v.y, v.x) * RAD_TO_DEG;
    if (longitude > 180) longitude -= 360;
    // Latitude is 90 minus the angle from v's z axis: v along +z gives 90, v in the x-y plane
    // gives 0.
    const double latitude = 90 - std::atan2(std::hypot(v.x, v.y), v.z) * RAD_TO_DEG;
    return {float(longitude), float(latitude)};
}

float target_pole_angle() {
    const camera_state camera = get_scene_camera();
    const vector3<double> pole = surface_direction(surface_rotation_of(current_target_object()), 0, 90);
    const double seen = std::atan2(dot(pole, camera.up), dot(pole, camera.right)) * RAD_TO_DEG;
    // seen is measured from camera.right toward camera.up: a pole straight up the screen gives 90
    // and azimuth 0, a pole along right gives 0 and azimuth 270.
    double azimuth = seen - 90;
    if (azimuth < 0) azimuth += 360;
    return float(azimuth);
}

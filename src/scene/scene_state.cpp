/*
 * Builds the scene camera for each frame. Positions are first brought up to the current time. In
 * space mode the camera is then backed away from the target along its view direction; in any other
 * mode it stands at the landing site on the target body. Camera, date, mode and target are copied
 * into one static record, which both update_scene_state and current_scene_state return.
 * scene_camera is shared with command threads under the scene lock, and the frame record is
 * written only by the update.
 */
#include "scene/scene_state.h"

#include <mutex>

#include "core/constants.h"
#include "core/current_time.h"
#include "core/planet_records.h"
#include "core/topo_sphere.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_bodies.h"
#include "scene/camera_math.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"

// Written under the scene lock by the frame's update on the main thread and by commands on any thread.
camera_state scene_camera;

namespace {

// One record is reused every frame, so a pointer taken earlier sees the next update's values.
frame_parameters frame;

constexpr int earth = 2;
constexpr double metre = KM_IN_PC_EXACT / 1000;

void place_space_camera(const kvl_object& target, const vector3<double>& p) {
    scene_camera.world_to_gl = view_scale_numerator() / view_scale;
    // The configured distance is in GL units and is turned into world units here; e.g. radius 1,
    // distance 10, world_to_gl 5 gives back = 3, measured from the position along -view_dir.
    const double back = object_radius(target) +
                        double(global_settings.configuration.object_distance) / scene_camera.world_to_gl;
    scene_camera.position = p - scene_camera.view_dir * back;
}

vector3<double> site_position(const kvl_object& target, const vector3<double>& p, double longitude,
                              double latitude, double height) {
    // Earth uses the geodetic conversion; other planets use a sphere of the body radius plus
    // terrain height in metres; a target that is not a planet gives its own position.
    if (target.kind == OBJECT_PLANET && target.index == earth)
        return p + geodetic_to_scene(longitude, latitude, height) * metre;
    if (target.kind != OBJECT_PLANET) return p;
    const int i = target.index;
    const vector3<double> u = surface_direction(planet_rotation_index(i), longitude, latitude);
    const double h = planet_site_terrain_height_m(i, longitude, latitude);
    return p + u * (body_planet_radius_km(i) * KM_IN_PC_EXACT + h * metre);
}

void place_planetarium_camera(const kvl_object& target, const vector3<double>& p) {
    // The planetarium's scale is fixed and does not depend on the zoom scale view_scale.
    scene_camera.world_to_gl = view_scale_numerator() / KM_IN_PC_EXACT;
    double longitude = 0, latitude = 0, height = 0;
    body_landing_site(longitude, latitude, height);
    scene_camera.position = site_position(target, p, longitude, latitude, height);
    set_observer_orientation(
        scene_camera,
        planetarium_orientation(target, longitude, latitude, planetarium_azimuth, planetarium_latitude));
}

}  // namespace

const frame_parameters* update_scene_state() {
    // Positions must be current before the target's position is read below.
    update_positions_if_time_changed();
    const std::lock_guard lock(scene_lock());
    const kvl_object target = current_target_object();
    const vector3<double> p = get_object_position(target);
    frame.main_mode = get_mode(MODE_MAIN);
    if (frame.main_mode == MODE_MAIN_SPACE)
        place_space_camera(target, p);
    else
        place_planetarium_camera(target, p);
    frame.camera = scene_camera;
    frame.julian_date = current_jd();
    frame.target = get_mode(TARGET);
    return &frame;
}

vector3<double> planetarium_observer_position() {
    double longitude = 0, latitude = 0, height = 0;
    body_landing_site(longitude, latitude, height);
    const kvl_object target = current_target_object();
    return site_position(target, get_object_position(target), longitude, latitude, height);
}

const frame_parameters* current_scene_state() {
    return &frame;
}

void set_observer_orientation(const quaternion<double>& orientation) {
    const std::lock_guard lock(scene_lock());
    set_observer_orientation(scene_camera, orientation);
}

camera_state get_scene_camera() {
    const std::lock_guard lock(scene_lock());
    return scene_camera;
}

/*
 * Builds sequence states from the live scene. capture_current_state reads the clock, the target
 * modes, the scene camera, the scale, the planetarium angles and the transition times into one
 * kvl_state_object. apply_to_state predicts where a command list ends by passing a copy through
 * each command's calc_next_state, so the scene itself is left unchanged.
 */
#include "scene/state_capture.h"

#include "core/current_time.h"
#include "formats/modes.h"
#include "scene/navigation.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "scene/surface_frames.h"
#include "script/view_params.h"

namespace {

// The head orientation, turned toward the view target while VIEW_TARGET_MODE is 1.
quaternion<double> effective_head_orientation() {
    const camera_state camera = get_scene_camera();
    // The tilt is applied to the camera orientation before the head orientation is derived, so the
    // stored head matches what the space view shows near a surface.
    return calc_head_orientation(camera.position, apply_surface_tilt(camera.position, camera.orientation));
}

}  // namespace

kvl_state_object capture_current_state() {
    kvl_state_object s;
    s.time = current_jd();
    s.time_step = get_mode(TIME_STEP);
    s.target = get_mode(TARGET);
    s.view_target_mode = get_mode(VIEW_TARGET_MODE);
    // With VIEW_TARGET_MODE other than 1, the view target is recorded as the target itself rather
    // than as the VIEW_TARGET mode's current value.
    s.view_target = s.view_target_mode == 1 ? get_mode(VIEW_TARGET) : s.target;
    s.orientation = get_scene_camera().orientation;
    s.scale = current_scale();
    s.planetarium_azimuth = planetarium_azimuth;
    s.planetarium_latitude = planetarium_latitude;
    s.planetarium_view_angle = view_angle;
    s.head_orientation = effective_head_orientation();
    s.acceleration_time = transition_dt1;
    s.deceleration_time = transition_dt2;
    return s;
}

kvl_state_object apply_to_state(const command_list& commands, const kvl_state_object& state) {
    kvl_state_object next = state;
    // Both counts start from zero so that the result holds only the rotations this list adds.
    next.extra_rotations = 0;
    next.extra_head_rotations = 0;
    for (const auto& command : commands)
        if (command) next = command->calc_next_state(next);
    return next;
}

/*
 * Blends the view between two sequence states at progress g, issuing each part as a command. Time
 * goes first, so the target blend reads the bodies at the new time; then come target, orientation,
 * view target with head turn, scale and planetarium. Partway between two targets or view targets,
 * a floating object is placed between them and used instead. Time, orientation, scale and
 * planetarium parts that are equal in both states issue nothing.
 */
#include "scene/state_blend.h"

#include <cmath>

#include "core/current_time.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "platform/task_queue.h"
#include "scene/camera_math.h"
#include "scene/camera_orientations.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "script/transition_profile.h"
#include "script/value_commands.h"

namespace {

constexpr quaternion<double> IDENTITY{1, 0, 0, 0};

struct head_turns {
    quaternion<double> from = IDENTITY;
    quaternion<double> to = IDENTITY;
};

// The frame's camera on the main thread, where transitions run; elsewhere the last one placed.
camera_state camera_for_sequences() {
    return is_main_thread() ? update_scene_state()->camera : get_scene_camera();
}

vector3<double> position_of(int object) {
    return get_object_position(scene_object(object));
}

void blend_time(const kvl_state_object& from, const kvl_state_object& to, double g) {
    if (from.time == to.time) return;
    // Linear in time: from 100 to 104 at g = 0.25 sets 101.
    exec_double_command(COMMAND_SET_TIME, from.time + (to.time - from.time) * g);
    // The bodies move now, so that the target blend below reads their positions at the new time.
    if (is_main_thread()) update_positions_if_time_changed();
}

void blend_target(const kvl_state_object& from, const kvl_state_object& to, double g) {
    // With equal targets, or at the start, the from-target is set again; at g >= 1 the to-target
    // is set.
    if (from.target == to.target || g <= 0) return exec_mode_option(TARGET, from.target);
    if (g >= 1) return exec_mode_option(TARGET, to.target);
    const int floating = floating_object_index();
    if (floating < 0) return;
    // Linear in world position: g = 0.5 puts the floating object at the midpoint of the two
    // bodies.
    set_floating_object_position(position_of(from.target) * (1 - g) + position_of(to.target) * g);
    exec_mode_option(TARGET, floating);
}

void blend_orientation(const kvl_state_object& from, const kvl_state_object& to, double g) {
    if (from.orientation == to.orientation) return;
    const quaternion<double> q =
        slerp_with_extra_rotation(from.orientation, to.orientation, g, from.extra_rotations);
    exec_quaternion_command(COMMAND_SET_ORIENTATION, q);
}

// The view target v, seen from `target`; same_targets: both states have one target.
void point_view_target(int v, int target, bool same_targets) {
    if (v == get_mode(TARGET)) exec_mode_option(VIEW_TARGET_MODE, 0);
    exec_mode_option(VIEW_TARGET, v);
    // With one shared target, the mode is on only when v differs from it (target 3, v 3 gives 0);
    // with different targets it is always on.
    exec_mode_option(VIEW_TARGET_MODE, same_targets ? int(target != v) : 1);
}

head_turns blend_view_target(const kvl_state_object& from, const kvl_state_object& to, double g) {
    head_turns turns;
    // View-target blending happens only when the to-state is in mode 1; otherwise both head turns
    // stay identity.
    if (to.view_target_mode != 1) return turns;
    const bool same_targets = from.target == to.target;
    if (from.view_target == to.view_target || g <= 0) {
        point_view_target(from.view_target, from.target, same_targets);
    } else if (g >= 1) {
        point_view_target(to.view_target, to.target, same_targets);
    } else {
        const int floating = floating_object_index();
        if (floating < 0) return turns;
        if (floating == get_mode(TARGET)) exec_mode_option(VIEW_TARGET_MODE, 0);
        exec_mode_option(VIEW_TARGET, floating);
        // Mid-blend, the look-at turns toward both view targets come from the current camera.
        const auto [q1, q2] = calc_camera_state(camera_for_sequences(), from.view_target, to.view_target);
        turns = {q1, q2};
    }
    return turns;
}

void blend_head(const kvl_state_object& from, const head_turns& turns, double g) {
    // Start is the from look-at turn applied to the saved head; the end is the to turn alone.
    const quaternion<double> x = turns.from * from.head_orientation;
    const quaternion<double> y = turns.to;
    if (x == y) return;
    // At g >= 1 only the reset remains; before that, the slerped turn is set as the view-change
    // orientation.
    exec_command_no_param(COMMAND_RESET_HEAD_ORIENTATION);
    if (g < 1) set_view_change_orientation(slerp_with_extra_rotation(x, y, g, from.extra_head_rotations));
}

void blend_scale(const kvl_state_object& from, const kvl_state_object& to, double g) {
    if (from.scale == to.scale || !(from.scale > 0) || !(to.scale > 0)) return;
    // Geometric: from 1 to 100 at g = 0.5 gives 10.
    exec_double_command(COMMAND_SET_SCALE,
                        std::pow(10.0, (1 - g) * std::log10(from.scale) + g * std::log10(to.scale)));
}

void blend_planetarium(const kvl_state_object& from, const kvl_state_object& to, double g) {
    const auto linear = [g](float a, float b) { return float((1 - g) * a + g * b); };
    if (from.planetarium_azimuth != to.planetarium_azimuth)
        exec_float_command(COMMAND_SET_PLANETARIUM_AZIMUTH,
                           linear(from.planetarium_azimuth, to.planetarium_azimuth));
    if (from.planetarium_latitude != to.planetarium_latitude)
        exec_float_command(COMMAND_SET_PLANETARIUM_LATITUDE,
                           linear(from.planetarium_latitude, to.planetarium_latitude));
    const float a = from.planetarium_view_angle, b = to.planetarium_view_angle;
    // Azimuth and latitude blend linearly; the angle blends geometrically, so 30 to 120 at g = 0.5
    // gives 60.
    if (a != b && a > 0 && b > 0)
        exec_float_command(COMMAND_SET_PLANETARIUM_ANGLE,
                           float(std::exp((1 - g) * std::log(double(a)) + g * std::log(double(b)))));
}

}  // namespace

void interpolate_state(const kvl_state_object& from, const kvl_state_object& to, float t, float duration) {
    // The easing profile is built from the from-state's acceleration and deceleration times.
    const double g = transition_progress(
        make_transition_profile(from.acceleration_time, from.deceleration_time, duration), t);
    blend_time(from, to, g);
    blend_target(from, to, g);
    blend_orientation(from, to, g);
    // blend_view_target must run first: it sets the view target and returns the turns that
    // blend_head needs.
    blend_head(from, blend_view_target(from, to, g), g);
    blend_scale(from, to, g);
    blend_planetarium(from, to, g);
}

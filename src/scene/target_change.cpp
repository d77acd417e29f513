/*
 * Runs the flight between targets on the shared scale_transition state. start_target_transition
 * records both ends and their log scales, places the floating point and makes it the target. Each
 * advance_target_change tick moves the progress, and step_target_change blends the two camera
 * spots and the scale. One tick after the progress reaches 1, the new object becomes the target.
 * State is changed under the scene lock, and the commands are issued after unlocking.
 */
#include "scene/target_change.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "script/value_commands.h"
#include "script/view_params.h"

namespace {

// Where the camera spot of `object` lies: its centre moved back by its radius along the view.
vector3<double> camera_spot(int object, const vector3<double>& view) {
    const kvl_object entry = scene_object(object);
    return get_object_position(entry) - view * object_radius(entry);
}

}  // namespace

void change_target(int object) {
    // Outside the space view the request is ignored.
    if (get_mode(MODE_MAIN) != MODE_MAIN_SPACE) return;
    start_target_transition(get_mode(TARGET), object);
}

void start_target_transition(int from, int to) {
    std::unique_lock lock(scene_lock());
    scale_transition_state& t = scale_transition;
    t.target_change_from = from;
    t.target_change_to = to;
    t.log_scale_from = std::log(view_scale);
    const double d = object_view_distance(to);
    // A viewing distance not above the current scale keeps the scale, so the flight never zooms
    // in.
    t.log_scale_to = d > view_scale ? std::log(d) : t.log_scale_from;
    t.transition_progress = 0;
    // A log-scale change of 9.21 (scale 1 to 1e4) takes 2 seconds; small changes take at least 0.5
    // seconds.
    t.transition_duration = std::max(0.5, std::abs(t.log_scale_to - t.log_scale_from) / 4.6);
    // Progress 0 puts the floating point at the old target's camera spot before the target
    // switches to it.
    step_target_change(0);
    t.target_change_running = true;
    const vector3<double> position = floating_position;
    lock.unlock();
    // Issued before the camera moves to it, so that no view, here or on a display machine, shows
    // the floating point's old spot.
    set_floating_object_position(position);
    exec_mode_option(TARGET, floating_object_index());
}

void step_target_change(float x) {
    const std::lock_guard lock(scene_lock());
    scale_transition_state& t = scale_transition;
    const double d = t.log_scale_to - t.log_scale_from;
    const double e = std::exp(d * x);
    // The position moves with the scale rather than with time: for d = 4.6 and x = 0.5, e is about
    // 10 and w is about 9/99, or 0.09. When the scales are nearly equal, x is used instead, since
    // the ratio would be 0/0.
    const double w = std::abs(d) < 0.01 ? x : (e - 1) / (std::exp(d) - 1);
    const vector3<double> view = scene_camera.view_dir;
    floating_position =
        camera_spot(t.target_change_from, view) * (1 - w) + camera_spot(t.target_change_to, view) * w;
    // The scale runs from exp(log_scale_from) at x = 0 to exp(log_scale_to) at x = 1.
    t.current_scale = std::exp(t.log_scale_from) * e;
}

bool advance_target_change(double seconds) {
    std::unique_lock lock(scene_lock());
    scale_transition_state& t = scale_transition;
    if (!t.target_change_running) return false;
    // Completion waits for the tick after the one that reached 1, so the last blended position is
    // issued first.
    if (t.transition_progress >= 1) {
        t.target_change_running = false;
        const int to = t.target_change_to;
        lock.unlock();
        exec_mode_option(TARGET, to);
        return true;
    }
    t.transition_progress = next_transition_progress(t.transition_progress, t.transition_duration, seconds);
    step_target_change(t.transition_progress);
    pointed_object = -1;
    const vector3<double> position = floating_position;
    const double scale = t.current_scale;
    lock.unlock();
    set_floating_object_position(position);
    set_scale_command(scale);
    return true;
}

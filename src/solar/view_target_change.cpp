/*
 * Runs the animated turn of the view to a new view target. start_view_target_change points the
 * view target at the floating object, and begin_turn records the start and end orientations, the
 * duration and the progress in view_turn under the scene lock. Each tick,
 * advance_view_target_change slerps one step into the view-change orientation. One tick after
 * progress reaches 1, it sets the real view target. turn_angle_degrees and view_turn_seconds
 * decide how long the turn lasts.
 */
#include "solar/view_target_change.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_orientations.h"
#include "scene/render_camera_setup.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "script/view_params.h"
#include "solar/view_target_tracking.h"

view_turn_state view_turn;

namespace {

// The view target set; the target itself as view target means no view target mode.
void set_view_target(int to) {
    if (to == get_mode(TARGET)) exec_mode_option(VIEW_TARGET_MODE, 0);
    exec_mode_option(VIEW_TARGET, to);
}

// Display machines take the head from the record, as the view-change orientation they follow
// starts from it.
void reset_head_orientation() {
    const quaternion<double> identity{1, 0, 0, 0};
    set_head_orientation(identity);
    archive_quaternion_command(COMMAND_SET_HEAD_ORIENTATION, identity);
}

void begin_turn(int from, int to) {
    const auto [look_from, look_to] = calc_camera_state(get_scene_camera(), from, to);
    // The head's current orientation is folded into the start and then reset to identity, so the
    // turn begins where the viewer is looking.
    const quaternion<double> start = look_from * get_head_orientation();
    reset_head_orientation();
    {
        const std::lock_guard lock(scene_lock());
        view_turn.view_turn_from = from;
        view_turn.view_turn_to = to;
        view_turn.view_turn_start = start;
        view_turn.view_turn_end = look_to;
        view_turn.view_turn_duration = view_turn_seconds(turn_angle_degrees(start, look_to));
        view_turn.view_turn_progress = 0;
        view_turn.view_turn_running = true;
    }
    set_view_change_orientation(start);
}

}  // namespace

float turn_angle_degrees(const quaternion<double>& from, const quaternion<double>& to) {
    const quaternion<double> r = from.inverse() * to;
    const float norm = float(std::sqrt(r.norm2()));
    // Rounding can put |w| / |r| just above 1, where acos gives NaN and the turn would never end.
    float c = norm > 0 ? std::abs(float(r.w)) / norm : 1.0f;
    if (!(c <= 1)) c = 1;
    return 2 * std::acos(c) * 180 / std::numbers::pi_v<float>;
}

double view_turn_seconds(float degrees) {
    const auto& p = global_settings.performance;
    // Example: 90 degrees with speed, speed_factor and the animation speed all at 1 takes 0.9 s.
    return degrees * 0.3 / 30 / (double(p.speed) * speed_factor * p.change_view_animation_speed);
}

void start_view_target_change(int to) {
    if (!global_settings.performance.enable_change_view_animation) return set_view_target(to);
    // A second request during a turn is dropped, not queued.
    if (view_turn_running()) return;
    const int view_target = get_mode(VIEW_TARGET);
    const int from = view_target == -1 ? get_mode(TARGET) : view_target;
    const int floating = floating_object_index();
    // This follows the same rule as set_view_target: the target used as view target turns
    // view-target mode off.
    if (get_mode(TARGET) == floating) exec_mode_option(VIEW_TARGET_MODE, 0);
    exec_mode_option(VIEW_TARGET, floating);
    begin_turn(from, to);
}

bool view_turn_running() {
    const std::lock_guard lock(scene_lock());
    return view_turn.view_turn_running;
}

bool advance_view_target_change(double seconds) {
    std::unique_lock lock(scene_lock());
    view_turn_state& t = view_turn;
    if (!t.view_turn_running) return false;
    if (t.view_turn_progress >= 1) {
        t.view_turn_running = false;
        const int to = t.view_turn_to;
        // The lock is released before the mode commands and face_view_target, which takes
        // scene_lock itself.
        lock.unlock();
        set_view_target(to);
        if (get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM) face_view_target();
        return true;
    }
    // The slerp is computed under the lock from the stored state; only the resulting orientation
    // is applied after unlocking.
    t.view_turn_progress = next_transition_progress(t.view_turn_progress, t.view_turn_duration, seconds);
    const quaternion<double> q = slerp(t.view_turn_start, t.view_turn_end, double(t.view_turn_progress));
    lock.unlock();
    set_view_change_orientation(q);
    return true;
}

/*
 * Builds a sequence state from the live time, modes and view. It also computes, without executing
 * anything, the state a list of commands would leave, by passing a copy through each command's
 * calc_next_state in order.
 */
#include "script/state_capture.h"

#include "core/current_time.h"
#include "formats/modes.h"
#include "script/sequence_view.h"
#include "script/view_params.h"

namespace {

template <class T, class... Args>
T ask(T (*call)(Args...), T none, Args... args) {
    return call ? call(args...) : none;
}

}  // namespace

kvl_state_object capture_current_state() {
    const sequence_view_services& view = sequence_view_calls;
    kvl_state_object s;
    s.time = current_jd();
    s.time_step = get_mode(TIME_STEP);
    s.target = get_mode(TARGET);
    s.view_target_mode = get_mode(VIEW_TARGET_MODE);
    // The view target is read from VIEW_TARGET only when VIEW_TARGET_MODE is 1; in any other mode
    // it follows the target.
    s.view_target = s.view_target_mode == 1 ? get_mode(VIEW_TARGET) : s.target;
    s.orientation = view.observer_orientation();
    s.scale = view.view_scale();
    s.planetarium_azimuth = view.planetarium_azimuth();
    s.planetarium_latitude = view.planetarium_latitude();
    s.planetarium_view_angle = view.planetarium_view_angle();
    s.head_orientation = view.effective_head_orientation();
    s.acceleration_time = transition_dt1;
    s.deceleration_time = transition_dt2;
    return s;
}

kvl_state_object apply_to_state(const command_list& commands, const kvl_state_object& state) {
    kvl_state_object next = state;
    // The turn counts are cleared so that turns asked for by an earlier step's commands do not
    // carry into this list's result.
    next.extra_rotations = 0;
    next.extra_head_rotations = 0;
    // Null entries are skipped; each command sees the state the one before it left.
    for (const auto& command : commands)
        if (command) next = command->calc_next_state(next);
    return next;
}

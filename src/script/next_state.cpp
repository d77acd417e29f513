/*
 * Predicts the state a command leaves, with one next_state overload per value type. Each overload
 * copies the incoming state and changes only the fields of the command ids it knows, and any other
 * id returns the copy. Time commands work from the state's own JD(TT); only SetPresentTime reads
 * the system clock. ExecCommandSet passes the state through calc_next_state of each command in a
 * looked-up set, and followed_sets limits depth and command count on each thread. A list command
 * with no rule here is handed to a rule its owner registered.
 */
#include "script/next_state.h"

#include <cmath>
#include <optional>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "core/time_scales.h"
#include "core/time_step.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/command_set_guard.h"
#include "script/command_set_tables.h"
#include "script/state_params.h"
#include "script/time_replacement.h"
#include "script/time_text.h"

namespace {

// This is the same 45 that reset_view_angle executes in the planetarium, so the prediction matches
// what the command does.
constexpr float RESET_VIEW_ANGLE = 45;  // degrees
constexpr quaternion<double> IDENTITY{1, 0, 0, 0};

// The command sets being followed on this thread for one outer command; apart from the executed
// ones, since a sequence started inside a running set follows its sets afresh.
thread_local set_budget followed_sets;

kvl_state_object next_state_of_set(std::string_view name, const kvl_state_object& state) {
    // A name found in no table leaves the state as it is.
    const std::optional<kvl_command_set> set = lookup_command_set(name);
    if (!set) return state;
    set_nesting level(followed_sets, name);
    // When the depth limit is reached, or the set is already being followed, the set is not
    // entered and the state is returned unchanged.
    if (!level.entered()) return state;
    kvl_state_object next = state;
    for (const auto& command : set->commands) {
        // When the command budget runs out, the commands already followed stay applied and the
        // rest are skipped.
        if (!level.take_command()) break;
        // Empty slots are skipped, and each command starts from the state the previous one left.
        if (command) next = command->calc_next_state(next);
    }
    return next;
}

// The state is taken by value, so the caller's state is never changed.
kvl_state_object with_time(kvl_state_object state, double time) {
    state.time = time;
    return state;
}

}  // namespace

kvl_state_object next_state_no_param(int id, const kvl_state_object& state) {
    kvl_state_object next = state;
    switch (id) {
    case COMMAND_SET_MODES_TO_DEFAULT:
        // These two lines match the last two commands that set_modes_to_default issues.
        next.view_target_mode = 0;
        next.view_target = next.target;
        break;
    case COMMAND_SET_PRESENT_TIME:
        // The system time is converted from UT to TT so that it matches the scale of the state's
        // time.
        next.time = jd_ut_to_tt(system_time_to_jd());
        break;
    case COMMAND_RESET_VIEW_ANGLE:
        next.planetarium_view_angle = RESET_VIEW_ANGLE;
        break;
    case COMMAND_RESET_HEAD_ORIENTATION:
        next.head_orientation = IDENTITY;
        break;
    default:
        break;
    }
    return next;
}

kvl_state_object next_state(int id, int value, const kvl_state_object& state) {
    kvl_state_object next = state;
    switch (id) {
    case COMMAND_SET_EXTRA_ROTATIONS:
        next.extra_rotations = value;
        break;
    case COMMAND_SET_EXTRA_HEAD_ROTATIONS:
        next.extra_head_rotations = value;
        break;
    case COMMAND_ADVANCE_TIME_STEP:
        // The state's own time_step is used, so a TIME_STEP change earlier in a sequence affects
        // this prediction.
        next.time = advance_jd(state.time, value, state.time_step);
        break;
    default:
        break;
    }
    return next;
}

kvl_state_object next_state(int id, float value, const kvl_state_object& state) {
    kvl_state_object next = state;
    // NaN and infinity both leave the state unchanged.
    if (!std::isfinite(value)) return next;
    switch (id) {
    case COMMAND_SET_PLANETARIUM_AZIMUTH:
        next.planetarium_azimuth = value;
        break;
    case COMMAND_SET_PLANETARIUM_LATITUDE:
        next.planetarium_latitude = value;
        break;
    case COMMAND_SET_PLANETARIUM_ANGLE:
        next.planetarium_view_angle = value;
        break;
    default:
        break;
    }
    return next;
}

kvl_state_object next_state(int id, double value, const kvl_state_object& state) {
    kvl_state_object next = state;
    if (!std::isfinite(value)) return next;
    switch (id) {
    case COMMAND_SET_SCALE:
    case COMMAND_CHANGE_SCALE:
        // Both commands predict a scale equal to the value given.
        next.scale = value;
        break;
    case COMMAND_SET_TIME:
        next.time = value;
        break;
    default:
        break;
    }
    return next;
}

kvl_state_object next_state(int id, const quaternion<double>& value, const kvl_state_object& state) {
    kvl_state_object next = state;
    // A NaN or infinite component, or components so large that their squared sum overflows, make
    // norm2 non-finite, and the value is then refused.
    if (!std::isfinite(value.norm2())) return next;
    if (id == COMMAND_SET_ORIENTATION) next.orientation = value;
    if (id == COMMAND_SET_HEAD_ORIENTATION) next.head_orientation = value;
    return next;
}

kvl_state_object next_state(int id, const mode_option& option, const kvl_state_object& state) {
    kvl_state_object next = state;
    if (id != COMMAND_SET_MODE) return next;
    switch (option.mode) {
    case TARGET:
        next.target = option.value;
        // The view target follows the target only while VIEW_TARGET_MODE is 0. Example: with mode
        // 0 and target 3, the view target becomes 3; with mode 1, it is left where it was.
        if (next.view_target_mode == 0) next.view_target = option.value;
        break;
    case VIEW_TARGET:
        next.view_target = option.value;
        // The head orientation is reset on every view-target change. The mode becomes 1 when the
        // value differs from the target, and is never set back to 0 here.
        next.head_orientation = IDENTITY;
        if (option.value != next.target) next.view_target_mode = 1;
        break;
    case VIEW_TARGET_MODE:
        next.view_target_mode = option.value;
        break;
    case TIME_STEP:
        // This is stored so that a later AdvanceTimeStep in the same sequence uses it.
        next.time_step = option.value;
        break;
    default:
        break;
    }
    return next;
}

kvl_state_object next_state(int id, const kvl_time_prm& value, const kvl_state_object& state) {
    if (id != COMMAND_SET_TIME_OF_DAY) return state;
    // The time of day is read in time_zone(), and the date of the state's time is kept.
    return with_time(state, jd_with_time_of_day(state.time, value, time_zone()));
}

// The state's own time, so that a transition aims where the command will land.
kvl_state_object next_state(int id, const kvl_date_prm& value, const kvl_state_object& state) {
    if (id != COMMAND_SET_DATE) return state;
    return with_time(state, jd_with_date(state.time, value, time_zone()));
}

kvl_state_object next_state(int id, const std::string& value, const kvl_state_object& state) {
    switch (id) {
    case COMMAND_EXEC_COMMAND_SET:
        return next_state_of_set(value, state);
    case COMMAND_ADVANCE_TIME:
        // The offset is applied to the state's time, not to the clock.
        return with_time(state, parse_time_with_unit(state.time, value));
    default:
        return state;
    }
}

kvl_state_object next_state(int id, const std::vector<std::string>& value, const kvl_state_object& state) {
    switch (id) {
    case COMMAND_SET_PLANETARIUM_VIEW:
        return parse_view_params(value, state);
    case COMMAND_SET_TRANSITION_PARAMS:
        return parse_transition_params(value, state);
    default:
        // A null rule means that the owner registered none, and the state is returned unchanged.
        if (const list_next_state_handler owners_rule = find_list_next_state_handler(id))
            return owners_rule(value, state);
        return state;
    }
}

#pragma once
// Where each command would leave a sequence state, computed without executing anything: the
// next-state table. Every field a command does not name is copied unchanged; the time is the state's
// JD(TT). A value that is not finite changes nothing, so that no NaN reaches a transition.
// "SetOrientationFrom" changes nothing here: where it turns the view depends on where the bodies
// stand, which scene's apply_to_state reads when it predicts a sequence (scene/state_capture.h).
#include <string>
#include <string_view>
#include <vector>

#include "script/command.h"
#include "script/command_types.h"
#include "script/state_object.h"

// How one command of a followed set changes the state: calc_next_state for ExecCommandSet, scene's
// own rule when apply_to_state follows a set, so that a "SetOrientationFrom" in it turns the view.
using next_state_rule = kvl_state_object (*)(const kvl_command_base& command, const kvl_state_object& state);
// The state after each command of the set named `name` in turn, within the depth and command limits
// of command_set_guard.h; the state as it is for a set no table holds.
kvl_state_object next_state_of_set(std::string_view name, const kvl_state_object& state,
                                   next_state_rule next);

// ExecCommandSet follows the set of that name in the command-set tables (command_set_tables.h), within
// the depth and command limits of command_set_guard.h, so that a set that names itself ends.
kvl_state_object next_state_no_param(int id, const kvl_state_object& state);
kvl_state_object next_state(int id, int value, const kvl_state_object& state);
kvl_state_object next_state(int id, float value, const kvl_state_object& state);
kvl_state_object next_state(int id, double value, const kvl_state_object& state);
kvl_state_object next_state(int id, const quaternion<double>& value, const kvl_state_object& state);
kvl_state_object next_state(int id, const mode_option& value, const kvl_state_object& state);
kvl_state_object next_state(int id, const kvl_time_prm& value, const kvl_state_object& state);
kvl_state_object next_state(int id, const kvl_date_prm& value, const kvl_state_object& state);
kvl_state_object next_state(int id, const std::string& value, const kvl_state_object& state);
kvl_state_object next_state(int id, const std::vector<std::string>& value, const kvl_state_object& state);
// The other types never change the state.
template <class T>
kvl_state_object next_state(int, const T&, const kvl_state_object& state) {
    return state;
}

#pragma once
// Where each command would leave a sequence state, computed without executing anything: the
// next-state table. Every field a command does not name is copied unchanged; the time is the state's
// JD(TT). A value that is not finite changes nothing, so that no NaN reaches a transition.
// A list command whose turn depends on what only its owner knows ("SetOrientationFrom": where the
// bodies stand) is predicted by the rule its owner registers (command_handlers.h).
#include <string>
#include <vector>

#include "script/command_types.h"
#include "script/state_object.h"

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

#pragma once
// Snapshots of the view for sequences: the view as it stands, and where a list of commands would
// take a snapshot without executing them.
#include "script/command.h"
#include "script/state_object.h"

kvl_state_object capture_current_state();
// A copy of the state with both extra-rotation counts at 0, then every command's next state in turn.
kvl_state_object apply_to_state(const command_list& commands, const kvl_state_object& state);

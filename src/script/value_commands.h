#pragma once
// The float, char and vector commands of the command engine: view parameters stored with their clamps
// and wraps. Every float, char, vector and quaternion id writes its record, known or not. A value
// that is not finite is ignored: it would spread NaN through every view and display machine.
#include "core/vector.h"

// The pointer stored and COMMAND_SET_POINTER_POSITION recorded for the display machines, not executed again;
// then the selection flags are refreshed.
void set_pointer_position(float x, float y, float depth);
// The floating point stored and COMMAND_SET_FLOATING_POSITION recorded the same way.
void set_floating_object_position(const vector3<double>& position);

void float_command(int id, float value);

// Every value command of this file and of int_commands.h and time_commands.h put
// into the handler tables. Start-up only.
void register_value_commands();

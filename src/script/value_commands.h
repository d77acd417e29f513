#pragma once
// The float, char, vector and quaternion commands: view parameters stored with their clamps and
// wraps, and the calls they make into the scene model. Every float, char, vector and quaternion id
// writes its record, known or not. A value that is not finite, or a quaternion of length 0, is
// ignored: it would spread NaN through every view and display machine.
#include "core/quaternion.h"
#include "core/vector.h"

// The pointer stored and COMMAND_SET_POINTER_POSITION recorded for the display machines, not executed again;
// then the selection flags are refreshed.
void set_pointer_position(float x, float y, float depth);
// The floating point stored and COMMAND_SET_FLOATING_POSITION recorded the same way.
void set_floating_object_position(const vector3<double>& position);

void float_command(int id, float value);
void quaternion_command(int id, const quaternion<double>& value);

// Every value command of this file and of int_commands.h and time_commands.h put
// into the handler tables. Start-up only.
void register_value_commands();

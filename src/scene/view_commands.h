#pragma once
// The view commands whose effect the scene owns: the scale, the target, the planetarium angles and
// view, and the orientations of the camera.
#include "core/quaternion.h"

// COMMAND_SET_ORIENTATION: a quaternion that is not finite or is zero is ignored; another is
// normalised first.
void set_orientation_command(const quaternion<double>& value);
void register_view_commands();

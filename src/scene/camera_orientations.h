#pragma once
// The orientations that turn the observer's view: the head orientation (COMMAND_SET_HEAD_ORIENTATION), the
// view-change orientation (COMMAND_SET_VIEW_CHANGE_ORIENTATION, set by the view-target turn) and the base
// orientation (COMMAND_BASE_ORIENTATION, from "base.cfg" at start-up). All start as the identity. Commands
// change them on any command thread, so they are read and written under the scene lock; the setters take it
// themselves.
#include "core/quaternion.h"

extern quaternion<double> head_orientation;
extern quaternion<double> view_change_orientation;
extern quaternion<double> base_orientation;

// `q` stored in `orientation` under the scene lock, archived as `command_id` for the display machines
// (storing it is the command's whole effect here, so it is not executed), then the selection flags brought up
// to date.
void post_orientation(quaternion<double>& orientation, int command_id, const quaternion<double>& q);
void set_head_orientation(const quaternion<double>& q);
quaternion<double> get_head_orientation();
// Stored, archived as COMMAND_SET_VIEW_CHANGE_ORIENTATION for the display machines (not executed), then the
// selection flags brought up to date.
void set_view_change_orientation(const quaternion<double>& q);
quaternion<double> get_view_change_orientation();
quaternion<double> get_base_orientation();

#pragma once
// The scene camera of the frame: taken once per frame on the main thread, after a pending time has
// been made current, from the target and the main mode.
#include "gfx/camera_types.h"

struct frame_parameters {
    camera_state camera;
    double julian_date = 0;
    int main_mode = 0;
    int target = -1;
};

// The scene camera; COMMAND_SET_ORIENTATION turns it on any command thread, under the scene lock.
extern camera_state scene_camera;

// Main thread, the frame's update pass: makes a pending time current (positions, orbit rings, the
// tracked target), places the scene camera on its target and records the frame. Returns the record.
const frame_parameters* update_scene_state();
// Where the planetarium's observer stands now: at the landing site on the body of mode TARGET, at
// the positions of the current time, which the scene camera takes only at the next update.
vector3<double> planetarium_observer_position();
// Main thread: the record of the last update, unchanged by the call.
const frame_parameters* current_scene_state();
// COMMAND_SET_ORIENTATION: the scene camera's orientation, normalised (a zero or non-finite one is ignored).
void set_observer_orientation(const quaternion<double>& orientation);
// The scene camera as it stands.
camera_state get_scene_camera();

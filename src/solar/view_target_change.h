#pragma once
// The turn of the view to a new view target ("ChangeViewTarget", Ctrl with a double click): the view
// is slerped from the look at the old view target to the look at the new one through the
// view-change orientation (COMMAND_SET_VIEW_CHANGE_ORIENTATION), then the view target is set. Started on any
// command thread, stepped on the input-timer thread, under the scene lock.
#include "core/quaternion.h"

struct view_turn_state {
    int view_turn_from = -1, view_turn_to = -1;  // scene-object indices
    quaternion<double> view_turn_start, view_turn_end;
    float view_turn_progress = 0;   // 0 .. 1
    double view_turn_duration = 0;  // seconds
    bool view_turn_running = false;
};
extern view_turn_state view_turn;

// With the animation off, the view target is set at once. A turn in progress is not interrupted.
void start_view_target_change(int to);
bool view_turn_running();
// One input-timer tick of `seconds`; a tick after the progress reached 1, the view target becomes
// the new object. False when no turn runs.
bool advance_view_target_change(double seconds);
// Seconds for a turn of `degrees`: 0.01 s per degree with every speed factor at 1.
double view_turn_seconds(float degrees);
// The angle (degrees) of the rotation from `from` to `to`; never NaN.
float turn_angle_degrees(const quaternion<double>& from, const quaternion<double>& to);

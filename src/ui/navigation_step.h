#pragma once
#include <span>

// The per-tick navigation step: the inertia records driven toward the stick rates and their motion
// issued as orientation, scale and planetarium commands, then the animations that run on the timer
// thread (menu fade, movie fade, real-time clock, target, view-target, head-reset and scale changes,
// cursor hide, date fade). Reads, changes and writes of the view values happen under the scene lock,
// as the mouse's do.

// The running tick's length (timer_tick.h's tick_ms) in seconds: every rate uses it.
float tick_seconds();
// One step over the running tick; true when anything moved.
bool gamepad_navigate();
// A zoom lever's movement s: the space scale divided (s > 0) or multiplied by |s| + 1, or the
// planetarium view angle likewise within its limits (outside them nothing changes).
void zoom_step(float s);
// The movements of a zoom lever over the periods of one tick, applied in turn and issued once.
void zoom_steps(std::span<const float> steps);
// A scale change from `before` to `after` uses up the first armed scale mark it crosses.
void disarm_crossed_scale_mark(double before, double after);
// The head's coasting spin stopped, as COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE and
// COMMAND_RESET_HEAD_ORIENTATION and a view-target turn need.
void stop_head_spin();

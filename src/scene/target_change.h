#pragma once
// The flight to a new target ("ChangeTarget", a double click): the camera orbits the floating point,
// which moves from the old target's camera spot to the new one's while the scale grows, when it must,
// to the new object's viewing distance. Every step is issued as commands (floating point, scale,
// target), so that display machines follow. The progress is the scale change's
// (scene/scale_commands.h).

// In the space view only: the flight from the current target to `object`.
void change_target(int object);
// The target becomes the floating point, placed where `from` is seen from; the flight never zooms in.
void start_target_transition(int from, int to);
// The floating point placed and the scale computed for progress x (0 .. 1), weighted by the change
// of scale rather than of time. Under the scene lock.
void step_target_change(float x);
// One input-timer tick of `seconds`; a tick after the progress reached 1, the target becomes the new
// object. False when no target change runs.
bool advance_target_change(double seconds);

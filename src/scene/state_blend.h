#pragma once
// The view between two sequence states, applied through commands so that display machines follow:
// time, target (through the floating point), orientation, view target, head, scale and the
// planetarium view, each only where the two states differ.
#include "script/state_object.h"

// At time t of a transition of `duration` seconds, with the acceleration and deceleration times of
// `from`.
void interpolate_state(const kvl_state_object& from, const kvl_state_object& to, float t, float duration);

#pragma once
// What the "Key:Value" items of SetPlanetariumView and SetTransitionParams do to a sequence state.
// Items split at ":" outside double quotes, trimmed; keys in any letter case; values read with "%e".
// An item without a key and a value, with another key, or with a value that is not a finite number
// is skipped, and the others still apply.
#include <string>
#include <vector>

#include "script/state_object.h"

// "Azimuth", "Latitude" and "ViewAngle" of the planetarium view.
kvl_state_object parse_view_params(const std::vector<std::string>& items, const kvl_state_object& state);
// "DT1" and "DT2", the acceleration and deceleration times; a negative time is skipped too.
kvl_state_object parse_transition_params(const std::vector<std::string>& items,
                                         const kvl_state_object& state);

#pragma once
// "SetOrientationFrom(OBJECT[, TURN[, RAISE[, SUBJECT]]])": the observer orientation that shows the
// target (or SUBJECT, for a flight that is to end there) from the side facing OBJECT, turned along
// the ecliptic toward the Sun by up to TURN degrees (core/side_view.h) and raised RAISE degrees
// toward the ecliptic's north, taken from where the bodies are when it runs, so that a preset frames
// its subject from the same side on any date. It issues "SetOrientation", which the display machines
// receive; it writes no record of its own. Its next state depends on where the bodies stand, so scene
// registers side_view_next_state as its rule in the command engine's next-state table.
#include <optional>
#include <string>
#include <vector>

#include "core/quaternion.h"
#include "script/state_object.h"

// The orientation for the target `target` (a scene-object index), from where the scene's objects
// stand now; none when an object is unknown, a number does not read or the list is empty.
std::optional<quaternion<double>> side_view_for(const std::vector<std::string>& items, int target);

void set_orientation_from(const std::vector<std::string>& items);
kvl_state_object side_view_next_state(const std::vector<std::string>& items, const kvl_state_object& state);

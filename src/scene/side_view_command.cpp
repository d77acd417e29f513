/*
 * Turns the SetOrientationFrom arguments into a side-view orientation, using the bodies' current
 * positions. The live command issues SetOrientation with that orientation. The next-state rule
 * writes it into a copy of the state, which keeps its old orientation when the arguments do not
 * parse.
 */
#include "scene/side_view_command.h"

#include <cmath>
#include <stdexcept>

#include "core/side_view.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "scene/object_positions.h"
#include "script/argument_converters.h"
#include "script/command.h"
#include "script/object_table.h"

std::optional<quaternion<double>> side_view_for(const std::vector<std::string>& items, int target) {
    if (items.empty() || items.size() > 4) return std::nullopt;
    // A fourth item replaces the target passed in.
    if (items.size() == 4) target = find_object_index(items[3]);
    const int from = find_object_index(items[0]);
    const int sun = find_object_index("SUN");
    if (from < 0 || sun < 0 || target < 0) return std::nullopt;
    side_view side;
    try {
        // A missing TURN or RAISE keeps side_view's default.
        if (items.size() > 1) side.turn_toward_sun = parse_double_prm(items[1]);
        if (items.size() > 2) side.raise = parse_double_prm(items[2]);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
    // Infinite or NaN values are refused after parsing.
    if (!std::isfinite(side.turn_toward_sun) || !std::isfinite(side.raise)) return std::nullopt;
    const auto at = [](int object) { return get_object_position(scene_object(object)); };
    return side_view_orientation(at(target), at(from), at(sun), side);
}

void set_orientation_from(const std::vector<std::string>& items) {
    if (const auto q = side_view_for(items, get_mode(TARGET)))
        exec_command<quaternion<double>>(COMMAND_SET_ORIENTATION, *q);
}

kvl_state_object side_view_next_state(const std::vector<std::string>& items, const kvl_state_object& state) {
    kvl_state_object next = state;
    // An unusable list leaves the copied orientation as it was.
    if (const auto q = side_view_for(items, state.target)) next.orientation = *q;
    return next;
}

/*
 * Applies "Key:Value" items to a copy of a sequence state using small tables that map each key to
 * a float member of kvl_state_object. The view and the transition parsers differ only in the table
 * they pass. Each item is split and trimmed, its key is compared with every row ignoring case, and
 * the value is written through the row's member pointer.
 */
#include "script/state_params.h"

#include <stdexcept>
#include <string_view>

#include "formats/key_data.h"
#include "script/argument_converters.h"

namespace {

// One table row: the key as items write it and the float member it sets.
struct state_param {
    std::string_view key;
    float kvl_state_object::*field;
    bool non_negative = false;  // a duration: a negative one is skipped
};

constexpr state_param VIEW_PARAMS[] = {
    {"Azimuth", &kvl_state_object::planetarium_azimuth},
    {"Latitude", &kvl_state_object::planetarium_latitude},
    {"ViewAngle", &kvl_state_object::planetarium_view_angle},
};

constexpr state_param TRANSITION_PARAMS[] = {
    {"DT1", &kvl_state_object::acceleration_time, true},
    {"DT2", &kvl_state_object::deceleration_time, true},
};

// A value parse_float_e rejects throws std::invalid_argument and is caught here, so the field
// keeps its earlier value. For a non-negative row, "DT1:-2" also leaves the field as it was.
void read_float(const std::string& text, const state_param& param, kvl_state_object& state) {
    try {
        const float value = parse_float_e(text);
        if (!(param.non_negative && value < 0)) state.*param.field = value;
    } catch (const std::invalid_argument&) {
    }
}

template <size_t N>
void apply_item(const std::string& item, const state_param (&params)[N], kvl_state_object& state) {
    std::vector<std::string> parts = split_quoted(item, ":");
    trim_all(parts, TRIM_SET);
    // Only the first two parts count: "Azimuth:10:20" writes 10.
    if (parts.size() < 2 || parts[0].empty()) return;
    // The loop does not stop at a match; the keys in each table are distinct, so at most one row
    // writes.
    for (const state_param& p : params)
        if (equal_ignoring_case(parts[0], p.key)) read_float(parts[1], p, state);
}

template <size_t N>
kvl_state_object apply_items(const std::vector<std::string>& items, const state_param (&params)[N],
                             kvl_state_object state) {
    for (const std::string& item : items) apply_item(item, params, state);
    return state;
}

}  // namespace

kvl_state_object parse_view_params(const std::vector<std::string>& items, const kvl_state_object& state) {
    return apply_items(items, VIEW_PARAMS, state);
}

kvl_state_object parse_transition_params(const std::vector<std::string>& items,
                                         const kvl_state_object& state) {
    return apply_items(items, TRANSITION_PARAMS, state);
}

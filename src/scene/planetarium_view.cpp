/*
 * Applies "Key:Value" items by looking each key up in a fixed table of setters.
 */
#include "scene/planetarium_view.h"

#include <mutex>
#include <string_view>

#include "formats/key_data.h"
#include "formats/locks.h"
#include "scene/navigation.h"
#include "script/argument_converters.h"
#include "script/text_helpers.h"
#include "script/view_params.h"

namespace {

struct view_item {
    std::string_view key;
    void (*apply)(float value);
};

// ViewAngle goes through set_view_angle, which takes the scene lock and checks the range itself.
// The other four keys store their values under the scene lock directly.
constexpr view_item VIEW_ITEMS[] = {
    {"Azimuth", [](float v) { store_under_scene_lock(planetarium_azimuth, v); }},
    {"Latitude", [](float v) { store_under_scene_lock(planetarium_latitude, v); }},
    {"AzimuthLanding", [](float v) { store_under_scene_lock(landing_azimuth, v); }},
    {"LatitudeLanding", [](float v) { store_under_scene_lock(landing_latitude, v); }},
    {"ViewAngle", [](float v) { set_view_angle(v); }},
};

void apply_item(const std::string& item) {
    // An item with fewer than two parts or an empty key is skipped.
    const std::vector<std::string> parts = split_key_value(item, ":", TRIM_SET);
    if (parts.size() < 2 || parts[0].empty()) return;
    for (const view_item& v : VIEW_ITEMS) {
        if (stricmp(parts[0], v.key) != 0) continue;
        // Only the first matching key applies. A value that fails to convert throws out of the
        // loop, so later items are left unapplied.
        return v.apply(parse_float_e(parts[1]));
    }
}

}  // namespace

void cmd_set_planetarium_view(const std::vector<std::string>& items) {
    for (const std::string& item : items) apply_item(item);
}

#include "scene/scene_accessors.h"

#include <mutex>

#include "core/kvl_object.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "formats/switch_ids.h"
#include "scene/object_positions.h"
#include "script/switches.h"

namespace {

window_rect full_screen_rect;

}  // namespace

vector3<double> planet_position_by_index(int i) {
    return get_object_position(kvl_object(OBJECT_PLANET, i, 0, 0));
}

vector3<double> satellite_position_by_index(int k) {
    return get_object_position(kvl_object(OBJECT_SATELLITE, k, 0, 0));
}

void set_full_screen_kind(window_handle window, int kind) {
    if (kind < 0 || kind > 2) kind = 0;
    if (!set_mode_if_valid(FULL_SCREEN, kind) || kind == 0) return;
    const window_rect rect = kind == 1 ? monitor_rect(window) : virtual_screen_rect();
    const std::lock_guard lock(scene_lock());
    full_screen_rect = rect;
}

window_rect full_screen_area() {
    const std::lock_guard lock(scene_lock());
    return full_screen_rect;
}

std::string get_computer_name() {
    const std::lock_guard lock(scene_lock());
    return computer_name;
}

bool eclipse_apply_zoom() {
    return is_switch_on(SWITCH_ECLIPSE_APPLY_ZOOM);
}

bool sync_colors_enabled() {
    const std::lock_guard lock(scene_lock());
    return global_settings.network.sync_colors;
}

void set_sync_colors(bool on) {
    const std::lock_guard lock(scene_lock());
    global_settings.network.sync_colors = on;
}

double view_scale_factor(double scale) {
    return global_settings.configuration.screen_w / 180.0 * 2000 / scale;
}

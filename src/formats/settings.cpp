/*
 * Defines global_settings and the run-time setters. Each setter clamps its input and writes the
 * field under scene_lock(), while the getters here read without taking it. The machine role is
 * worked out from the two network flags on every call.
 */
#include "formats/settings.h"

#include <algorithm>
#include <mutex>

#include "formats/key_data.h"
#include "formats/locks.h"

kvl_settings global_settings;

machine_role current_machine_role() {
    // The controller flag counts only in network mode: controller set without network_mode still
    // gives stand_alone.
    if (!global_settings.network.network_mode) return machine_role::stand_alone;
    return global_settings.network.controller ? machine_role::controller : machine_role::display_machine;
}

float special_object_name_size() {
    return global_settings.color.special_object_name_size;
}

void set_timer_interval(int milliseconds) {
    const std::lock_guard lock(scene_lock());
    global_settings.joystick.timer_interval = std::clamp(milliseconds, 1, 10000);
}

void set_menu_fading_duration(float seconds) {
    const std::lock_guard lock(scene_lock());
    global_settings.menu.fading_duration = std::max(seconds, 0.0001f);
}

void set_cube_capture_factors(const cube_capture_factors& factors) {
    const std::lock_guard lock(scene_lock());
    cube_capture_factors& stored = global_settings.capture_cube_map.factors;
    stored = factors;
    stored.line_width = std::clamp(stored.line_width, 0.01f, 100.0f);
}

void set_font_bitmap_size(int bitmap_size, int char_pixel_size) {
    int size = 0;
    // Example: 1000 doubles through 1, 2, ... 512 and stops at 1024; 5000 stops at the 4096 cap; 0
    // skips the loop.
    if (bitmap_size != 0) {
        size = 1;
        while (size < bitmap_size && size < 4096) size *= 2;
    }
    // Raises small results to 64, so a request of 0 or of 40 ends as 64.
    size = std::clamp(size, 64, 4096);
    const std::lock_guard lock(scene_lock());
    global_settings.font.bitmap_size = size;
    // The glyph size is capped by the final bitmap size, then raised to 8: 5000 with a 1024 bitmap
    // gives 1024, and 4 gives 8.
    global_settings.font.glyph_pixel_size = std::max(std::min(char_pixel_size, size), 8);
}

void store_halpha_brightness(int milky_way_mode, float brightness) {
    const std::lock_guard lock(scene_lock());
    // Modes 1 and 2 map to indexes 0 and 1 of the two-entry array.
    if (milky_way_mode == 1 || milky_way_mode == 2)
        global_settings.milky_way.halpha_brightness[milky_way_mode - 1] = brightness;
}

void set_window_config_file_name(std::string_view name, std::string_view named_at) {
    const std::lock_guard lock(scene_lock());
    global_settings.window_config_file_name = name;
    global_settings.window_config_named_at = named_at;
}

int parse_screen_position(std::string_view text) {
    if (equal_ignoring_case(text, "UR")) return TOP_RIGHT;
    if (equal_ignoring_case(text, "DL")) return BOTTOM_LEFT;
    if (equal_ignoring_case(text, "DR")) return BOTTOM_RIGHT;
    return TOP_LEFT;
}

void set_logo_position(std::string_view text) {
    const std::lock_guard lock(scene_lock());
    global_settings.logo.position = parse_screen_position(text);
}

void set_credits_position(std::string_view text) {
    const std::lock_guard lock(scene_lock());
    global_settings.on_screen_credits.position = parse_screen_position(text);
}

bool language_setting_is(std::string_view name) {
    return equal_ignoring_case(global_settings.system.language, name);
}

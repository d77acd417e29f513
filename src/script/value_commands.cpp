/*
 * Routes float, char and vector commands into the view parameters. The float and vector handlers
 * drop a value that is not finite; the rest store the value under the scene lock, often after a
 * clamp or wrap, or hand it to a setter of view_params. set_pointer_position and
 * set_floating_object_position store the value locally, send its record and refresh the selection
 * flags. register_value_commands fills the handler tables for this file, the int commands and the
 * time commands.
 */
#include "script/value_commands.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/current_time.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "script/command_handlers.h"
#include "script/command_records.h"
#include "script/int_commands.h"
#include "script/selection.h"
#include "script/time_commands.h"
#include "script/view_params.h"

namespace {

// MILKYWAY 1 and 2 have factors of their own; other values change nothing.
void store_milkyway_entry(float (&entries)[2], float value) {
    // The MILKYWAY mode picks the slot: mode 1 writes entries[0] and mode 2 writes entries[1]. The
    // dirty flag then makes the next draw refill the faces with the new value.
    const int mode = get_mode(MILKYWAY);
    if (mode != 1 && mode != 2) return;
    store_under_scene_lock(entries[mode - 1], value);
    milkyway_faces_dirty = true;
}

void char_command(const char& value) {
    store_under_scene_lock(control_readout_kind, uint8_t(value));
}

bool finite(const vector3<float>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const vector3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void pointer_command(const vector3<float>& value) {
    if (finite(value)) store_under_scene_lock(pointer_position, value);
}

void floating_position_command(const vector3<double>& value) {
    if (finite(value)) store_under_scene_lock(floating_position, value);
}

// The id is a template argument, so each command gets its own function with the one-float
// signature that set_command_handler takes, and that function forwards to float_command with its
// id.
template <int Id>
void float_handler(const float& value) {
    float_command(Id, value);
}

// The fold expression registers one handler for each id in the sequence.
template <int... Ids>
void register_floats(std::integer_sequence<int, Ids...>) {
    (set_command_handler<float>(Ids, float_handler<Ids>), ...);
}

}  // namespace

void float_command(int id, float value) {
    // NaN is dropped before any clamp, because std::clamp would return it unchanged.
    if (!std::isfinite(value)) return;
    switch (id) {
    case COMMAND_SET_FONT_SIZE:
        return store_font_size_factor(value);
    case COMMAND_SET_SPEED_FACTOR:
        // For example, 20 becomes 10 and 0 becomes 0.1.
        return store_under_scene_lock(speed_factor, std::clamp(value, 0.1f, 10.0f));
    case COMMAND_SET_MW_BRIGHTNESS:
        return store_milkyway_entry(milkyway_brightness, value);
    case COMMAND_SET_HALPHA_BRIGHTNESS:
        return store_milkyway_entry(halpha_brightness_factor, value);
    case COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING:
        return store_under_scene_lock(landing_azimuth, value);
    case COMMAND_SET_PLANETARIUM_LATITUDE_LANDING:
        return store_under_scene_lock(landing_latitude, value);
    case COMMAND_SET_TIME_ZONE_DT:
        return set_time_zone(value);
    case COMMAND_SET_STAR_BRIGHTNESS_FACTOR:
        return store_under_scene_lock(star_brightness_factor, value);
    case COMMAND_SET_MENU_AZIMUTH:
        // For example, 370 becomes 10 and −30 becomes 330.
        return store_under_scene_lock(menu_azimuth, wrap_once_360(value));
    case COMMAND_SET_MENU_ELEVATION:
        return store_under_scene_lock(menu_elevation, std::clamp(value, -90.0f, 90.0f));
    case COMMAND_SET_MENU_FADE:
        return store_under_scene_lock(menu_fade_level, value);
    case COMMAND_SET_CHART_AZIMUTH:
        return set_chart_azimuth(value);
    case COMMAND_SET_CHART_ELEVATION:
        return set_chart_altitude(value);
    case COMMAND_SET_CHART_ZOOM:
        return set_chart_scale(value);
    case COMMAND_SET_SCREEN_FADE:
        return store_under_scene_lock(screen_fade_level, value);
    case COMMAND_SET_DATE_FADE:
        return set_date_fade_level(value);
    case COMMAND_SET_VIDEO_FADE:
        return store_under_scene_lock(video_fade_level, value);
    // An id with no case here changes nothing.
    default:
        return;
    }
}

void set_pointer_position(float x, float y, float depth) {
    const vector3<float> position{x, y, depth};
    // This check repeats the one in pointer_command so that a position that is not finite also
    // sends no record and leaves the selection flags alone.
    if (!finite(position)) return;
    // The position is stored before the record goes out and before the selection flags are
    // refreshed.
    pointer_command(position);
    send_command_record(COMMAND_SET_POINTER_POSITION, position);
    update_selection_flags();
}

void set_floating_object_position(const vector3<double>& position) {
    if (!finite(position)) return;
    floating_position_command(position);
    send_command_record(COMMAND_SET_FLOATING_POSITION, position);
    update_selection_flags();
}

void register_value_commands() {
    register_int_commands();
    register_floats(
        std::integer_sequence<int, COMMAND_SET_FONT_SIZE, COMMAND_SET_SPEED_FACTOR, COMMAND_SET_MW_BRIGHTNESS,
                              COMMAND_SET_HALPHA_BRIGHTNESS, COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING,
                              COMMAND_SET_PLANETARIUM_LATITUDE_LANDING, COMMAND_SET_TIME_ZONE_DT,
                              COMMAND_SET_STAR_BRIGHTNESS_FACTOR, COMMAND_SET_MENU_AZIMUTH,
                              COMMAND_SET_MENU_ELEVATION, COMMAND_SET_MENU_FADE, COMMAND_SET_CHART_AZIMUTH,
                              COMMAND_SET_CHART_ELEVATION, COMMAND_SET_CHART_ZOOM, COMMAND_SET_SCREEN_FADE,
                              COMMAND_SET_DATE_FADE, COMMAND_SET_VIDEO_FADE>{});
    set_command_handler<char>(COMMAND_SET_CONTROL_READOUT, char_command);
    set_command_handler<vector3<float>>(COMMAND_SET_POINTER_POSITION, pointer_command);
    set_command_handler<vector3<double>>(COMMAND_SET_FLOATING_POSITION, floating_position_command);
    register_time_commands();
}

#include "script/value_commands.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/current_time.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "platform/task_queue.h"
#include "script/command_handlers.h"
#include "script/command_records.h"
#include "script/command_services.h"
#include "script/int_commands.h"
#include "script/media_commands.h"
#include "script/scale_commands.h"
#include "script/selection.h"
#include "script/time_commands.h"
#include "script/view_params.h"

namespace {

void store(float& field, float value) {
    const std::lock_guard lock(scene_lock());
    field = value;
}

// MILKYWAY 1 and 2 have factors of their own; other values change nothing.
void store_milkyway_entry(float (&entries)[2], float value) {
    const int mode = get_mode(MILKYWAY);
    if (mode != 1 && mode != 2) return;
    store(entries[mode - 1], value);
    milkyway_faces_dirty = true;
}

// The scenes' eye positions and the dome meshes need the window's GL context.
void set_eye_distance(float distance) {
    store(global_settings.configuration.eye_distance, distance);
    if (is_main_thread())
        command_effect_calls.update_eye_positions();
    else
        post_main_thread_task(command_effect_calls.update_eye_positions);
}

template <class T>
void store_value(T& field, const T& value) {
    const std::lock_guard lock(scene_lock());
    field = value;
}

void char_command(const char& value) {
    store_value(control_readout_kind, uint8_t(value));
}

void lon_lat_command(const vector2<float>& lon_lat) {
    if (std::isfinite(lon_lat.x) && std::isfinite(lon_lat.y))
        command_effect_calls.move_current_location(lon_lat.x, lon_lat.y);
}

bool finite(const vector3<float>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const vector3<double>& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void pointer_command(const vector3<float>& value) {
    if (finite(value)) store_value(pointer_position, value);
}

void floating_position_command(const vector3<double>& value) {
    if (finite(value)) store_value(floating_position, value);
}

template <int Id>
void float_handler(const float& value) {
    float_command(Id, value);
}

template <int Id>
void quaternion_handler(const quaternion<double>& value) {
    quaternion_command(Id, value);
}

template <int... Ids>
void register_floats(std::integer_sequence<int, Ids...>) {
    (set_command_handler<float>(Ids, float_handler<Ids>), ...);
}

}  // namespace

void float_command(int id, float value) {
    if (!std::isfinite(value)) return;
    switch (id) {
    case COMMAND_SET_FONT_SIZE:
        return store_font_size_factor(value);
    case COMMAND_SET_SPEED_FACTOR:
        return store(speed_factor, std::clamp(value, 0.1f, 10.0f));
    case COMMAND_SET_MW_BRIGHTNESS:
        return store_milkyway_entry(milkyway_brightness, value);
    case COMMAND_SET_HALPHA_BRIGHTNESS:
        return store_milkyway_entry(halpha_brightness_factor, value);
    case COMMAND_SET_PLANETARIUM_AZIMUTH:
        return command_effect_calls.set_planetarium_azimuth(value);
    case COMMAND_SET_PLANETARIUM_LATITUDE:
        return command_effect_calls.set_planetarium_latitude(value);
    case COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING:
        return store(landing_azimuth, value);
    case COMMAND_SET_PLANETARIUM_LATITUDE_LANDING:
        return store(landing_latitude, value);
    case COMMAND_SET_PLANETARIUM_ANGLE:
        return command_effect_calls.set_view_angle(value);
    case COMMAND_SET_TIME_ZONE_DT:
        return set_time_zone(value);
    case COMMAND_SET_STAR_BRIGHTNESS_FACTOR:
        return store(star_brightness_factor, value);
    case COMMAND_SET_MENU_AZIMUTH:
        return store(menu_azimuth, wrap_once_360(value));
    case COMMAND_SET_MENU_ELEVATION:
        return store(menu_elevation, std::clamp(value, -90.0f, 90.0f));
    case COMMAND_SET_MENU_FADE:
        return store(menu_fade_level, value);
    case COMMAND_SET_CHART_AZIMUTH:
        return set_chart_azimuth(value);
    case COMMAND_SET_CHART_ELEVATION:
        return set_chart_altitude(value);
    case COMMAND_SET_CHART_ZOOM:
        return set_chart_scale(value);
    case COMMAND_SET_SCREEN_FADE:
        return store(screen_fade_level, value);
    case COMMAND_SET_DATE_FADE:
        return set_date_fade_level(value);
    case COMMAND_SET_VIDEO_FADE:
        return store(video_fade_level, value);
    case COMMAND_SET_EYE_DISTANCE:
        return set_eye_distance(value);
    default:
        return;
    }
}

void quaternion_command(int id, const quaternion<double>& value) {
    const double norm2 = value.norm2();
    if (!std::isfinite(norm2) || norm2 == 0) return;
    switch (id) {
    case COMMAND_SET_ORIENTATION: {
        const double n = std::sqrt(norm2);
        return command_effect_calls.set_observer_orientation(
            {value.w / n, value.x / n, value.y / n, value.z / n});
    }
    case COMMAND_SET_HEAD_ORIENTATION:
        return command_effect_calls.set_head_orientation(value);
    case COMMAND_SET_VIEW_CHANGE_ORIENTATION:
        return command_effect_calls.store_view_change_orientation(value);
    case COMMAND_BASE_ORIENTATION:
        return command_effect_calls.store_base_orientation(value);
    default:
        return;
    }
}

void set_pointer_position(float x, float y, float depth) {
    const vector3<float> position{x, y, depth};
    if (!finite(position)) return;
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
                              COMMAND_SET_HALPHA_BRIGHTNESS, COMMAND_SET_PLANETARIUM_AZIMUTH,
                              COMMAND_SET_PLANETARIUM_LATITUDE, COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING,
                              COMMAND_SET_PLANETARIUM_LATITUDE_LANDING, COMMAND_SET_PLANETARIUM_ANGLE,
                              COMMAND_SET_TIME_ZONE_DT, COMMAND_SET_STAR_BRIGHTNESS_FACTOR,
                              COMMAND_SET_MENU_AZIMUTH, COMMAND_SET_MENU_ELEVATION, COMMAND_SET_MENU_FADE,
                              COMMAND_SET_CHART_AZIMUTH, COMMAND_SET_CHART_ELEVATION, COMMAND_SET_CHART_ZOOM,
                              COMMAND_SET_SCREEN_FADE, COMMAND_SET_DATE_FADE, COMMAND_SET_VIDEO_FADE,
                              COMMAND_SET_EYE_DISTANCE>{});
    set_command_handler<double>(COMMAND_SET_SCALE, set_scale_handler);
    set_command_handler<double>(COMMAND_CHANGE_SCALE, change_scale_handler);
    set_command_handler<char>(COMMAND_SET_CONTROL_READOUT, char_command);
    set_command_handler<int64_t>(COMMAND_VIDEO_SEEK, video_seek_command);
    set_command_handler<vector2<float>>(COMMAND_SET_LON_LAT, lon_lat_command);
    set_command_handler<vector3<float>>(COMMAND_SET_POINTER_POSITION, pointer_command);
    set_command_handler<vector3<double>>(COMMAND_SET_FLOATING_POSITION, floating_position_command);
    set_command_handler<quaternion<double>>(COMMAND_SET_ORIENTATION,
                                            quaternion_handler<COMMAND_SET_ORIENTATION>);
    set_command_handler<quaternion<double>>(COMMAND_SET_HEAD_ORIENTATION,
                                            quaternion_handler<COMMAND_SET_HEAD_ORIENTATION>);
    set_command_handler<quaternion<double>>(COMMAND_SET_VIEW_CHANGE_ORIENTATION,
                                            quaternion_handler<COMMAND_SET_VIEW_CHANGE_ORIENTATION>);
    set_command_handler<quaternion<double>>(COMMAND_BASE_ORIENTATION,
                                            quaternion_handler<COMMAND_BASE_ORIENTATION>);
    set_command_handler<media_file_info>(COMMAND_SHOW_MEDIA_ITEM, show_media_item_command);
    register_time_commands();
}

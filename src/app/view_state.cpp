#include "app/view_state.h"

#include <algorithm>
#include <mutex>

#include "app/shell_services.h"
#include "core/julian_date.h"
#include "core/overlay_distances.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/settings.h"

chart_view_state chart_view;
float star_brightness_factor = 1;
float screen_fade_level = 1;
float date_fade_level = 1;
bool date_visible = true;
float video_fade_level = 0;
float speed_factor = 1;
uint8_t title_page = TITLE_PAGE_NONE;
uint8_t control_readout_kind = 0;
float landing_azimuth = 180;
float landing_latitude = 18;
float date_display_time = 0;
quaternion<double> camera_orientation;

void set_chart_azimuth(float azimuth) {
    if (azimuth < 0)
        azimuth += 360;
    else if (azimuth > 360)
        azimuth -= 360;
    const std::lock_guard lock(scene_lock());
    chart_view.azimuth = azimuth;
}

void set_chart_altitude(float altitude) {
    const std::lock_guard lock(scene_lock());
    chart_view.altitude = std::clamp(altitude, -90.0f, 90.0f);
}

void set_chart_scale(float scale) {
    const std::lock_guard lock(scene_lock());
    chart_view.scale = std::clamp(scale, 0.2f, 5.0f);
}

void set_chart_kind(uint8_t kind) {
    const std::lock_guard lock(scene_lock());
    if (chart_view.kind <= 2) chart_view.kind = kind;
}

void set_date_fade_level(float level) {
    const std::lock_guard lock(scene_lock());
    date_fade_level = level;
    date_visible = level > 0;
}

void set_date_display_time() {
    const std::lock_guard lock(scene_lock());
    date_display_time = global_settings.date.disp_duration + global_settings.date.fade_duration;
}

void reset_camera_orientation() {
    const std::lock_guard lock(scene_lock());
    camera_orientation = {1, 0, 0, 0};
}

double screen_scale_factor() {
    return double(global_settings.configuration.screen_w) / 180 * 2000 / shell_calls.current_scale();
}

float angle_fade(float angle) {
    const float threshold = float(global_settings.configuration.fade_angle_factor * FADE_ANGLE);
    if (angle >= threshold) return 1;
    const float ratio = angle / threshold;
    return (ratio * ratio) * (ratio * ratio);
}

void set_present_time() {
    if (current_machine_role() == machine_role::display_machine) return;
    shell_calls.exec_double_command(COMMAND_SET_TIME, current_jd_tt());
}

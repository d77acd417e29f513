#include "script/view_params.h"

#include <algorithm>
#include <mutex>

#include "formats/locks.h"

// Written by commands on the main, timer and listener threads under the scene lock, which the views hold.
chart_view_state chart_view;
float star_brightness_factor = 1;
float milkyway_brightness[2] = {1, 1};
float halpha_brightness_factor[2] = {1, 1};
// Set by the brightness command on any thread, cleared by the next draw on the main thread; atomic.
std::atomic<bool> milkyway_faces_dirty{false};
float screen_fade_level = 1;
// Both written by commands on the timer thread, read by the views; atomics.
std::atomic<float> date_fade_level{1};
std::atomic<bool> date_visible{true};
float video_fade_level = 0;
float speed_factor = 1;
uint8_t title_page = TITLE_PAGE_NONE;
uint8_t control_readout_kind = 0;
float landing_azimuth = 180;
float landing_latitude = 18;
float menu_azimuth = 0;
float menu_elevation = 0;
float menu_fade_level = 0;
float menu_fade_rate = 5;
vector3<float> pointer_position;
vector3<double> floating_position;
int pointed_object = -1;
int scale_preset_index = -1;
float transition_dt1 = 1;
float transition_dt2 = 1;

float wrap_once_360(float degrees) {
    if (degrees < 0)
        degrees += 360;
    else if (degrees > 360)
        degrees -= 360;
    return degrees;
}

void set_chart_azimuth(float azimuth) {
    const std::lock_guard lock(scene_lock());
    chart_view.azimuth = wrap_once_360(azimuth);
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

void forget_pointed_object() {
    const std::lock_guard lock(scene_lock());
    pointed_object = -1;
}

int picked_object() {
    return pointed_object;
}

void clear_scale_preset() {
    const std::lock_guard lock(scene_lock());
    scale_preset_index = -1;
}

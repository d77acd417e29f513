/*
 * Wraps commands of the command engine in single calls: float setters, a selection removal,
 * requests without a parameter, the count-down commands and switch changes. Each call goes through
 * an exec_*_command with a fixed command id. multiply_view_factor and reset_view_orientation first
 * take their argument or their id from globals. A switch change updates the bit, broadcasts all
 * switch bits, and asks for star labels when the switch is a label switch.
 */
#include "app/command_shortcuts.h"

#include <mutex>

#include "app/view_state.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "script/exec_calls.h"
#include "script/selection.h"
#include "script/switches.h"

void set_planetarium_angle(float angle) {
    exec_float_command(COMMAND_SET_PLANETARIUM_ANGLE, angle);
}
void set_time_zone_dt(float hours) {
    exec_float_command(COMMAND_SET_TIME_ZONE_DT, hours);
}
void set_mw_brightness(float brightness) {
    exec_float_command(COMMAND_SET_MW_BRIGHTNESS, brightness);
}
void set_halpha_brightness(float brightness) {
    exec_float_command(COMMAND_SET_HALPHA_BRIGHTNESS, brightness);
}
void set_speed_factor(float factor) {
    exec_float_command(COMMAND_SET_SPEED_FACTOR, factor);
}
void set_font_size_factor(float factor) {
    exec_float_command(COMMAND_SET_FONT_SIZE, factor);
}
void set_view_factor(float factor) {
    exec_float_command(COMMAND_SET_STAR_BRIGHTNESS_FACTOR, factor);
}
void multiply_view_factor(float factor) {
    // The product is sent as an absolute value: with a factor of 1.5 and star_brightness_factor 2,
    // the command carries 3.
    exec_float_command(COMMAND_SET_STAR_BRIGHTNESS_FACTOR, factor * star_brightness_factor);
}
void command_chart_azimuth(float azimuth) {
    exec_float_command(COMMAND_SET_CHART_AZIMUTH, azimuth);
}
void command_chart_altitude(float altitude) {
    exec_float_command(COMMAND_SET_CHART_ELEVATION, altitude);
}
void command_chart_scale(float scale) {
    exec_float_command(COMMAND_SET_CHART_ZOOM, scale);
}
void command_float_119(float value) {
    exec_float_command(COMMAND_SET_DATE_FADE, value);
}
void command_float_120(float value) {
    exec_float_command(COMMAND_SET_VIDEO_FADE, value);
}
void command_float_121(float value) {
    exec_float_command(COMMAND_SET_EYE_DISTANCE, value);
}

void remove_selection_if_selected(const std::string& key) {
    // For a key that is not selected nothing is sent at all, so unknown keys produce no command.
    if (is_selected(key)) exec_string_command(COMMAND_REMOVE_SELECTION, key);
}
void request_star_labels() {
    exec_command_no_param(COMMAND_STAR_LABELS);
}
void request_capture() {
    exec_command_no_param(COMMAND_CAPTURE_SCREEN);
}
void reset_view_orientation() {
    exec_command_no_param(global_settings.performance.enable_change_view_animation
                              ? COMMAND_RESET_HEAD_ORIENTATION
                              : COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE);
}

// The kind and the total go through commands, while ticks_per_step is written straight into
// countdown under the scene lock; the tick length is not sent as a command here.
void start_progress(char kind, int steps, int ticks_per_step) {
    set_progress_flag(kind);
    set_progress_total(steps);
    const std::lock_guard lock(scene_lock());
    countdown.ticks_per_step = ticks_per_step;
}
void set_progress_flag(int kind) {
    exec_int_command(COMMAND_SET_ANIMATION_KIND, kind);
}
void set_progress_total(int steps) {
    exec_int_command(COMMAND_SET_COUNTDOWN_TOTAL, steps);
}
void set_progress_remaining(int remaining) {
    exec_int_command(COMMAND_COUNTDOWN_STEP, remaining);
}
namespace {

void refresh_after_switch(int id) {
    // The bits are broadcast after every call, whether or not the bit actually changed.
    broadcast_switch_bits();
    if (is_star_label_switch(id)) request_star_labels();
}

}  // namespace

void set_switch_and_refresh(int id, bool on) {
    set_switch_bit(id, on);
    refresh_after_switch(id);
}
void toggle_switch_and_refresh(int id) {
    toggle_switch_bit(id);
    refresh_after_switch(id);
}

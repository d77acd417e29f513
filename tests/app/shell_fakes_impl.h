#pragma once
// The definitions of the recording stand-ins; included by one file of each test binary.
#include <algorithm>

#include "app/full_screen.h"
#include "gfx/gl_services.h"
#include "gfx/ui_strings.h"
#include "platform/gl_context.h"
#include "shell_fakes.h"

shell_recorder shell;

void record(const std::string& call) {
    std::lock_guard guard(shell.lock);
    shell.calls.push_back(call);
}

std::vector<std::string> recorded_calls() {
    std::lock_guard guard(shell.lock);
    return shell.calls;
}

void reset_shell_recorder() {
    std::lock_guard guard(shell.lock);
    shell.calls.clear();
    shell.timer_ticks = 0;
    for (auto& mode : mode_array) mode = 0;
    shell.switches_on.clear();
    shell.input_active = false;
    shell.menu_height = 0;
    shell.draw_window = {};
    shell.scene_count = 1;
    shell.queued_records = 0;
    clear_ui_strings();
    shell.on_frame = nullptr;
    shell.on_buttons = nullptr;
}

std::vector<std::string> milestones(const std::vector<std::string>& calls) {
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        if (call.starts_with("resize_draw_window") || call.starts_with("exec_command_no_param")) continue;
        if (kept.empty() || kept.back() != call) kept.push_back(call);
    }
    return kept;
}

namespace {

void frame_drawn() {
    if (shell.on_frame) shell.on_frame();
}

std::string with_context(const char* name) {
    return std::string(name) + (current_gl_context_info().major_version > 0 ? "" : " without a context");
}

}  // namespace

// As the command engine will: store the value, then run the mode's side effect.
void exec_mode_option(int mode, int value) {
    record("exec_mode_option " + std::to_string(mode) + " " + std::to_string(value));
    if (set_mode_if_valid(mode, value) && mode == FULL_SCREEN) set_full_screen();
}
void exec_command_no_param(int id) {
    record("exec_command_no_param " + std::to_string(id));
}
void cache_image_popup_switch() {
    record("cache_image_popup_switch");
}
void archive_quaternion_command(int id, const quaternion<double>& q) {
    record("archive_quaternion_command " + std::to_string(id) + " " + std::to_string(q.w) + " " +
           std::to_string(q.x) + " " + std::to_string(q.y) + " " + std::to_string(q.z));
}
bool is_switch_on(int switch_id) {
    return shell.switches_on.count(switch_id) != 0;
}
bool input_active() {
    return shell.input_active;
}
void timer_tick() {
    ++shell.timer_ticks;
}

void setup_windows_and_scenes(bool network_mode) {
    record("setup_windows_and_scenes " + std::to_string(network_mode));
}
void init_joystick_defaults() {
    record("init_joystick_defaults");
}
void start_program() {
    record("start_program");
}
void set_current_location() {
    record("set_current_location");
}
void network_startup() {
    record("network_startup");
}
void init_draw_window_framebuffers() {
    record(with_context("init_draw_window_framebuffers"));
}
void build_menu_bar() {
    record("build_menu_bar");
}
void show_menu_bar(window_handle, bool shown) {
    record("show_menu_bar " + std::to_string(shown));
}
int menu_bar_height() {
    return shell.menu_height;
}

window_rect draw_window_rect(int) {
    return shell.draw_window;
}
void resize_draw_window(int draw_window, int width, int height) {
    record("resize_draw_window " + std::to_string(draw_window) + " " + std::to_string(width) + "x" +
           std::to_string(height));
}
int draw_window_scene_count(int) {
    return shell.scene_count;
}
void render_scene(int draw_window, int scene, const frame_parameters*) {
    record(with_context("render_scene") + " " + std::to_string(draw_window) + " " + std::to_string(scene));
    frame_drawn();
}
void draw_frame_contents(const frame_parameters*) {
    record(with_context("draw_frame_contents"));
    frame_drawn();
}
void draw_scene_buttons(int draw_window, int scene) {
    record("draw_scene_buttons " + std::to_string(draw_window) + " " + std::to_string(scene));
    if (shell.on_buttons) shell.on_buttons();
}
void draw_screen_overlays(int draw_window, int width, int height) {
    record("draw_screen_overlays " + std::to_string(draw_window) + " " + std::to_string(width) + " " +
           std::to_string(height));
}
bool send_queue_empty() {
    return shell.queued_records == 0;
}
void flush_send_queue() {
    record("flush_send_queue");
    shell.queued_records = 0;
}

void free_galaxy_sky_mesh() {
    record("free_galaxy_sky_mesh");
}
void free_emission_map() {
    record("free_emission_map");
}
void destroy_menus() {
    record("destroy_menus");
}
void video_release() {
    record("video_release");
}

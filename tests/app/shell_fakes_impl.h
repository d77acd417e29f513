#pragma once
// The recording fakes and their installation around every test; included by one file of each test
// binary.
#include <algorithm>

#include "app/full_screen.h"
#include "formats/modes.h"
#include "gfx/gfx_services.h"
#include "gfx/ui_strings.h"
#include "guides/logo_credits.h"
#include "platform/gl_context.h"
#include "shell_fakes.h"
#include "support/seam_fakes.h"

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
    shell.menu_height = 0;
    shell.draw_window = {};
    shell.queued_records = 0;
    clear_ui_strings();
    shell.on_frame = nullptr;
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

namespace {

// As the command engine will: store the value, then run the mode's side effect.
void fake_exec_mode_option(int mode, int value) {
    record("exec_mode_option " + std::to_string(mode) + " " + std::to_string(value));
    if (set_mode_if_valid(mode, value) && mode == FULL_SCREEN) set_full_screen();
}
void fake_exec_command_no_param(int id) {
    record("exec_command_no_param " + std::to_string(id));
}
void fake_cache_image_popup_switch() {
    record("cache_image_popup_switch");
}
void fake_archive_quaternion_command(int id, const quaternion<double>& q) {
    record("archive_quaternion_command " + std::to_string(id) + " " + std::to_string(q.w) + " " +
           std::to_string(q.x) + " " + std::to_string(q.y) + " " + std::to_string(q.z));
}
bool fake_is_switch_on(int switch_id) {
    return shell.switches_on.count(switch_id) != 0;
}
void fake_timer_tick() {
    ++shell.timer_ticks;
}

void fake_setup_windows_and_scenes(bool network_mode) {
    record("setup_windows_and_scenes " + std::to_string(network_mode));
}
void fake_init_joystick_defaults() {
    record("init_joystick_defaults");
}
void fake_start_program() {
    record("start_program");
}
void fake_set_current_location() {
    record("set_current_location");
}
void fake_network_startup() {
    record("network_startup");
}
void fake_init_draw_window_framebuffers() {
    record(with_context("init_draw_window_framebuffers"));
}
void fake_build_menu_bar() {
    record("build_menu_bar");
}
void fake_show_menu_bar(window_handle, bool shown) {
    record("show_menu_bar " + std::to_string(shown));
}
int fake_menu_bar_height() {
    return shell.menu_height;
}

window_rect fake_draw_window_rect(int) {
    return shell.draw_window;
}
void fake_resize_draw_window(int draw_window, int width, int height) {
    record("resize_draw_window " + std::to_string(draw_window) + " " + std::to_string(width) + "x" +
           std::to_string(height));
}
// The screen overlays ask for the draw window's first scene at the last step of every frame's
// drawing, after the window's real scenes; no scene shows them here.
const kvl_draw_struct* fake_scene_view(int draw_window, int scene) {
    if (scene != 0) return nullptr;
    record(with_context("draw_screen_overlays") + " " + std::to_string(draw_window));
    frame_drawn();
    return nullptr;
}
bool fake_send_queue_empty() {
    return shell.queued_records == 0;
}
void fake_flush_send_queue() {
    record("flush_send_queue");
    shell.queued_records = 0;
}

void fake_free_galaxy_sky_mesh() {
    record("free_galaxy_sky_mesh");
}
void fake_free_emission_map() {
    record("free_emission_map");
}
void fake_destroy_menus() {
    record("destroy_menus");
}
void fake_video_release() {
    record("video_release");
}

}  // namespace

void install_shell_fakes() {
    shell_calls.exec_mode_option = fake_exec_mode_option;
    shell_calls.exec_command_no_param = fake_exec_command_no_param;
    shell_calls.cache_image_popup_switch = fake_cache_image_popup_switch;
    shell_calls.archive_quaternion_command = fake_archive_quaternion_command;
    shell_calls.is_switch_on = fake_is_switch_on;
    shell_calls.timer_tick = fake_timer_tick;
    shell_calls.setup_windows_and_scenes = fake_setup_windows_and_scenes;
    shell_calls.init_joystick_defaults = fake_init_joystick_defaults;
    shell_calls.start_program = fake_start_program;
    shell_calls.set_current_location = fake_set_current_location;
    shell_calls.network_startup = fake_network_startup;
    gfx_calls.init_draw_window_framebuffers = fake_init_draw_window_framebuffers;
    shell_calls.build_menu_bar = fake_build_menu_bar;
    shell_calls.show_menu_bar = fake_show_menu_bar;
    shell_calls.menu_bar_height = fake_menu_bar_height;
    shell_calls.draw_window_rect = fake_draw_window_rect;
    shell_calls.resize_draw_window = fake_resize_draw_window;
    screen_overlay_calls.scene_view = fake_scene_view;
    shell_calls.send_queue_empty = fake_send_queue_empty;
    shell_calls.flush_send_queue = fake_flush_send_queue;
    shell_calls.free_galaxy_sky_mesh = fake_free_galaxy_sky_mesh;
    shell_calls.free_emission_map = fake_free_emission_map;
    shell_calls.destroy_menus = fake_destroy_menus;
    shell_calls.video_release = fake_video_release;
}

namespace {
const bool shell_fakes_installed = install_around_each_test(install_shell_fakes);
}  // namespace

/*
 * Weak default definitions for the shell's service calls whose owners do not exist yet. Each one
 * ignores its arguments and does nothing, and each one with a result returns a fixed neutral
 * answer. A strong definition of the same name elsewhere in the link replaces the weak one, so an
 * owner or a test supplies real behaviour without touching this file. Taken together, the defaults
 * make a caller see a quiet system: nothing selected, switches off, no sequence, no video, an
 * empty send queue and keys left unhandled.
 */
#include "app/services.h"

// Their owners are not built yet, so these do nothing (and answer "none", "off" or "empty"); weak,
// so that tests may record the calls.
[[gnu::weak]] void exec_mode_option(int, int) {}
[[gnu::weak]] void exec_command_no_param(int) {}
[[gnu::weak]] void exec_int_command(int, int) {}
[[gnu::weak]] void exec_float_command(int, float) {}
[[gnu::weak]] void exec_double_command(int, double) {}
[[gnu::weak]] void exec_string_command(int, const std::string&) {}
[[gnu::weak]] void exec_string_list_command(int, const std::vector<std::string>&) {}
[[gnu::weak]] void archive_quaternion_command(int, const quaternion<double>&) {}
[[gnu::weak]] void set_ui_string(std::string_view, std::string_view) {}
[[gnu::weak]] void insert_selection_key(const std::string&) {}
[[gnu::weak]] void update_selection_flags() {}
// Nothing is selected, so every caller treats every object as unselected whatever
// insert_selection_key was given.
[[gnu::weak]] bool is_selected(const std::string&) {
    return false;
}
[[gnu::weak]] void cache_image_popup_switch() {}
[[gnu::weak]] void set_switch_bit(int, bool) {}
// Every switch reads as off, since set_switch_bit and toggle_switch_bit keep no state here.
[[gnu::weak]] bool is_switch_on(int) {
    return false;
}
[[gnu::weak]] void toggle_switch_bit(int) {}
[[gnu::weak]] void broadcast_switch_bits() {}
[[gnu::weak]] bool is_star_label_switch(int) {
    return false;
}
[[gnu::weak]] void step_animations() {}
// No sequence runs, and sequence_advance below reports no further item.
[[gnu::weak]] bool sequence_running() {
    return false;
}
[[gnu::weak]] bool sequence_advance() {
    return false;
}
[[gnu::weak]] void start_sequence_item() {}

// Null, as there is no scene model to describe a frame.
[[gnu::weak]] const frame_parameters* current_scene_state() {
    return nullptr;
}
[[gnu::weak]] void set_observer_orientation(const quaternion<double>&) {}
// A scale of 1 now and in the previous frame, so screen_scale_factor in view_state.cpp divides by
// 1, never by zero; with ScreenW 1800 it gives 1800 / 180 x 2000 = 20000.
[[gnu::weak]] double current_scale() {
    return 1;
}
[[gnu::weak]] double previous_scale() {
    return 1;
}
[[gnu::weak]] void set_scale(double) {}
[[gnu::weak]] void set_scale_command(double) {}
[[gnu::weak]] void clear_scale_preset() {}
// No object has a known viewing distance.
[[gnu::weak]] double object_view_distance(int) {
    return 0;
}

[[gnu::weak]] void set_current_location() {}
[[gnu::weak]] void free_emission_map() {}
[[gnu::weak]] void atmosphere_work_callback(void*) {}
// No work context; the matching callback ignores whatever it is handed.
[[gnu::weak]] void* atmosphere_work_context() {
    return nullptr;
}
[[gnu::weak]] std::vector<std::string> spacecraft_keys() {
    return {};
}

[[gnu::weak]] void free_galaxy_sky_mesh() {}
[[gnu::weak]] void galaxy_work_callback(void*) {}
[[gnu::weak]] void* galaxy_work_context() {
    return nullptr;
}

[[gnu::weak]] void draw_screen_overlays(int, int, int) {}

[[gnu::weak]] void init_joystick_defaults() {}
[[gnu::weak]] void start_program() {}
[[gnu::weak]] void build_menu_bar() {}
[[gnu::weak]] void show_menu_bar(window_handle, bool) {}
[[gnu::weak]] int menu_bar_height() {
    return 0;
}
[[gnu::weak]] void destroy_menus() {}
[[gnu::weak]] void gamepad_acquire(bool) {}
[[gnu::weak]] bool input_active() {
    return false;
}
[[gnu::weak]] void timer_tick() {}
// Non-zero means the key was not handled, so common_window_procedure passes every key on to the
// default window procedure.
[[gnu::weak]] int on_key_down(window_handle, int) {
    return 1;
}
[[gnu::weak]] int on_key_up(window_handle, int) {
    return 1;
}
// No menu command reports a need to redraw.
[[gnu::weak]] bool on_menu_command(window_handle, int) {
    return false;
}
[[gnu::weak]] void on_mouse_move(int, int, int) {}
[[gnu::weak]] void on_left_button_down(int, int, int, int) {}
[[gnu::weak]] void on_left_button_up(int, int, int, int) {}
[[gnu::weak]] void on_double_click(int, int, int) {}
[[gnu::weak]] void on_right_button_down(int, int, int, int) {}
[[gnu::weak]] void on_right_button_up(int, int, int, int) {}
[[gnu::weak]] void on_mouse_wheel(uintptr_t) {}
[[gnu::weak]] void reset_view_target() {}
[[gnu::weak]] void landing_takeoff() {}

[[gnu::weak]] void setup_windows_and_scenes(bool) {}
// A default-constructed rectangle for every draw window.
[[gnu::weak]] window_rect draw_window_rect(int) {
    return {};
}
[[gnu::weak]] void resize_draw_window(int, int, int) {}
[[gnu::weak]] int draw_window_scene_count(int) {
    return 0;
}
[[gnu::weak]] void render_scene(int, int, const frame_parameters*) {}
[[gnu::weak]] void draw_scene_buttons(int, int) {}
[[gnu::weak]] void draw_frame_contents(const frame_parameters*) {}
[[gnu::weak]] void set_dome_master_config(const dome_master_config&) {}
[[gnu::weak]] void set_dome_projector_config(const dome_projector_config&) {}
[[gnu::weak]] bool recording_active() {
    return false;
}
// The recording never reaches its last frame, as recording_active reports that none runs.
[[gnu::weak]] bool output_sequence_frame() {
    return false;
}
[[gnu::weak]] bool video_exists() {
    return false;
}
[[gnu::weak]] void video_repaint(window_handle) {}
[[gnu::weak]] void video_display_changed() {}
// No pending event, so on_video_events in window_messages.cpp leaves its loop at once.
[[gnu::weak]] bool video_get_event(int&) {
    return false;
}
[[gnu::weak]] void clear_video_playing() {}
[[gnu::weak]] void video_release() {}

[[gnu::weak]] void network_startup() {}
// The queue always reads as empty, so there is nothing for flush_send_queue to send.
[[gnu::weak]] bool send_queue_empty() {
    return true;
}
[[gnu::weak]] void flush_send_queue() {}
[[gnu::weak]] void append_to_send_queue(const std::vector<uint8_t>&) {}
[[gnu::weak]] void network_reset() {}
[[gnu::weak]] void exit_all_machines() {}

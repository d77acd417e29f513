#pragma once
// Calls from the application shell into parts of the system built after it. Each is defined once
// by its owner; services.cpp holds the definitions of those whose owner does not exist yet.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/modes.h"
#include "app/paths.h"
#include "core/quaternion.h"
#include "platform/window.h"

struct dome_master_config;
struct dome_projector_config;
// The scene model's state of one frame (time, modes, camera), handed to the drawing services.
struct frame_parameters;

constexpr int SWITCH_INFO_WINDOW_DISP = 80;
constexpr int SWITCH_DEBUG_DISP = 85;
constexpr int COMMAND_LOW_RES_FRAME = 90;
constexpr int COMMAND_FRAME = 91;
constexpr int COMMAND_STAR_LABELS = 96;
constexpr int COMMAND_SET_TIME = 59;  // double: a JD(TT) made the present by the next frame

// Command and state engine (its mode array and mode check: app/modes.h).
// The mode-option command 19: stores the value when accepted and runs the mode's side effect.
void exec_mode_option(int mode, int value);
// A command executed by its id, then sent to the display machines when this is the controller.
void exec_command_no_param(int command_id);
void exec_int_command(int command_id, int value);
void exec_float_command(int command_id, float value);
void exec_double_command(int command_id, double value);
void exec_string_command(int command_id, const std::string& argument);
void exec_string_list_command(int command_id, const std::vector<std::string>& items);
// The quaternion command archived for the display machines (controller only), not executed.
void archive_quaternion_command(int command_id, const quaternion<double>& value);
// The UI text of `key` set through SetStrings ("key: text"), so that display machines follow.
void set_ui_string(std::string_view key, std::string_view text);
// `key` inserted into the selection set as it is written.
void insert_selection_key(const std::string& key);
// Every selectable object takes its state from the selection set, when that changed.
void update_selection_flags();
bool is_selected(const std::string& key);
// The image pop-up switch copied where the image pop-up code reads it.
void cache_image_popup_switch();
// Display switch `switch_id` on or off.
void set_switch_bit(int switch_id, bool on);
bool is_switch_on(int switch_id);
void toggle_switch_bit(int switch_id);
void broadcast_switch_bits();
bool is_star_label_switch(int switch_id);
void step_animations();
// The running sequence; the caller holds sequence_lock().
bool sequence_running();
bool sequence_advance();
void start_sequence_item();

// Scene model: the frame's state, body positions recomputed first when the time moved.
const frame_parameters* current_scene_state();
// The observer orientation of the global scene state, normalised.
void set_observer_orientation(const quaternion<double>& orientation);
// The entries of the scene-object table; the caller need not hold the scene lock.
int scene_object_count();
// The view scale now and in the previous frame.
double current_scale();
double previous_scale();
// The scale set at once; the set-scale command (42), which also reaches the display machines.
void set_scale(double scale);
void set_scale_command(double scale);
// No scale preset is selected any more.
void clear_scale_preset();
// The distance from which an object is viewed whole.
double object_view_distance(int object);

// Solar-system bodies, surfaces and atmospheres.
void set_current_location();  // set_location with the current landing location
void free_emission_map();
void atmosphere_work_callback(void* context);
void* atmosphere_work_context();
// The key of every loaded spacecraft.
std::vector<std::string> spacecraft_keys();

// Stars, galaxy and deep sky.
void free_galaxy_sky_mesh();
void galaxy_work_callback(void* context);
void* galaxy_work_context();

// Sky guides and overlays; a width and height of 0 mean the whole draw window.
void draw_screen_overlays(int draw_window, int width, int height);
// The UI text of `key` (the key itself without one) as the splash window's loading line, shown at
// once; nothing when there is no splash window. Defined with the splash window (app/loading_message.cpp).
void show_loading_message(std::string_view key);

// Interaction: program start, menu bar, input.
void init_joystick_defaults();
void start_program();
void build_menu_bar();
void show_menu_bar(window_handle window, bool shown);
// The height of the menu bar's strip at the top of the window while it is shown, else 0.
int menu_bar_height();
void destroy_menus();
void gamepad_acquire(bool acquire);
bool input_active();
// The periodic input tick, on the timer thread.
void timer_tick();
// Non-zero: the key was not handled.
int on_key_down(window_handle window, int virtual_key);
int on_key_up(window_handle window, int virtual_key);
// True when what it did needs a redraw.
bool on_menu_command(window_handle window, int command_id);
void on_mouse_move(int x, int y, int key_flags);
void on_left_button_down(int x, int y, int up, int key_flags);
void on_left_button_up(int x, int y, int up, int key_flags);
void on_double_click(int x, int y, int key_flags);
void on_right_button_down(int x, int y, int up, int key_flags);
void on_right_button_up(int x, int y, int up, int key_flags);
void on_mouse_wheel(uintptr_t wheel_wparam);
void reset_view_target();
void landing_takeoff();

// Display layouts, output and media. Draw windows are numbered by display mode.
constexpr int DRAW_WINDOW_COUNT = 7;
void setup_windows_and_scenes(bool network_mode);
window_rect draw_window_rect(int draw_window);
void resize_draw_window(int draw_window, int width, int height);
int draw_window_scene_count(int draw_window);
void render_scene(int draw_window, int scene, const frame_parameters* frame);
void draw_scene_buttons(int draw_window, int scene);
// A stand-alone frame: the current draw window, its buttons and overlays.
void draw_frame_contents(const frame_parameters* frame);
// The default dome-master and projector records replaced.
void set_dome_master_config(const dome_master_config& config);
void set_dome_projector_config(const dome_projector_config& config);
bool recording_active();
// Renders and saves the next frame of the recording; true after its last frame.
bool output_sequence_frame();
bool video_exists();
void video_repaint(window_handle window);
void video_display_changed();
// Takes one pending event of the video graph without waiting.
bool video_get_event(int& event_code);
void clear_video_playing();
void video_release();

// Network synchronisation; the caller of the send-queue functions holds send_queue_lock().
void network_startup();
bool send_queue_empty();
// Sends the queued records to every display machine and empties the queue.
void flush_send_queue();
// One archive record appended to the send queue.
void append_to_send_queue(const std::vector<uint8_t>& record);
// The connections made again; every machine told to quit.
void network_reset();
void exit_all_machines();

// Data loading and the base orientation: app/loading_sequence.h, app/base_orientation.h; the
// loaders they call: app/loading_services.h.

// Labels: every label looks its colour index up again (resolve_color_index) after the colour
// table was replaced.
void resolve_label_colors();

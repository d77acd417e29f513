#pragma once
// Calls from the application shell into parts of the system built after it. Each is defined once
// by its owner; services.cpp holds the definitions of those whose owner does not exist yet.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct dome_master_config;
struct dome_projector_config;

// Main window: the window rectangle of the settings (left, top, width, height).
void set_window_rect(int x, int y, int width, int height);

// Command and state engine: display switch `switch_id` on or off.
void set_switch_bit(int switch_id, bool on);
// Command and state engine: the display mode stored in its mode slot, without a command, when the
// mode check accepts it.
void set_initial_display_mode(int display_mode);
// Command and state engine: the display mode in its mode slot.
int current_display_mode();

// Command and state engine: the mode slots read here; a slot's value, and a value stored when the
// mode check accepts it.
enum mode_index { PROGRAM = 17, LANGUAGE = 18 };
int get_mode(int mode);
bool set_mode_if_valid(int mode, int value);
// Command and state engine: a command with an int, a string or a string-list argument executed, and
// archived for the display machines on the controller.
void exec_int_command(int command_id, int value);
void exec_string_command(int command_id, const std::string& argument);
void exec_string_list_command(int command_id, const std::vector<std::string>& items);
// Command and state engine: the UI text of `key` set through SetStrings ("key: text"), so that
// display machines follow.
void set_ui_string(std::string_view key, std::string_view text);
// Command and state engine: `key` inserted into the selection set as it is written.
void insert_selection_key(const std::string& key);

// Main window: set while a frame is being drawn.
extern std::atomic<bool> render_in_progress;

// Solar-system bodies: the key of every loaded spacecraft.
std::vector<std::string> spacecraft_keys();

// Network synchronisation: one archive record appended to the send queue.
void append_to_send_queue(const std::vector<uint8_t>& record);

// Display layout: replace the default dome-master and projector records.
void set_dome_master_config(const dome_master_config& config);
void set_dome_projector_config(const dome_projector_config& config);

// Labels: every label looks its colour index up again (resolve_color_index) after the colour
// table was replaced.
void resolve_label_colors();

// On-screen overlays: the UI text of `key` as the splash window's loading line, when the splash
// window exists.
void show_loading_message(std::string_view key);

#pragma once
// Calls from the application shell into parts of the system built after it. Each is defined once
// by its owner; services.cpp holds the definitions of those whose owner does not exist yet.
#include <string>
#include <string_view>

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

// Display layout: replace the default dome-master and projector records.
void set_dome_master_config(const dome_master_config& config);
void set_dome_projector_config(const dome_projector_config& config);

// Labels: every label looks its colour index up again (resolve_color_index) after the colour
// table was replaced.
void resolve_label_colors();

// On-screen overlays: the UI text of `key` as the splash window's loading line, when the splash
// window exists.
void show_loading_message(std::string_view key);

// The text of a UI key in the current language, or the key itself.
std::string ui_text(std::string_view key);

#pragma once
// What the rest of the system calls of the interaction subsystem (program start, menu bar, input).
// Declared here until the subsystem is built; stand_ins.cpp holds a do-nothing definition of each, which
// the real definition replaces (delete the stand-in in the same change).
#include <cstdint>
#include <string>

#include "formats/media_file_info.h"
#include "platform/window.h"
#include "ui/gamepad_state.h"

// Interaction: program start, menu bar, input.
void init_joystick_defaults();
void build_menu_bar();
void show_menu_bar(window_handle window, bool shown);
// The height of the menu bar's strip at the top of the window while it is shown, else 0.
int menu_bar_height();
void destroy_menus();
// The menu bar's landing-position item named after the site.
void update_landing_menu_item(const std::string& label);
void gamepad_acquire(bool acquire);
// True when what it did needs a redraw.
bool on_menu_command(window_handle window, int command_id);
void on_mouse_move(int x, int y, int key_flags);
void on_left_button_down(int x, int y, int up, int key_flags);
void on_left_button_up(int x, int y, int up, int key_flags);
void on_double_click(int x, int y, int key_flags);
void on_right_button_down(int x, int y, int up, int key_flags);
void on_right_button_up(int x, int y, int up, int key_flags);
void on_mouse_wheel(uintptr_t wheel_wparam);
// On-screen menus.
void build_onscreen_menus(const std::string& lang_id);
// The media list of the program's menus; an index outside it gives an empty item.
int media_item_count();
media_file_info media_item_at(int index);

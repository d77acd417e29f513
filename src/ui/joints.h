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
bool input_active();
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
// The key of the menu open on top of the menu stack; "" when none is open.
std::string current_menu_key();
// The menu path down to that key opened again in the current program.
void open_menu_by_key(const std::string& key);
// The menu stack restarted at the root menu, or emptied.
void start_menu_submode();
void clear_menu_state_stack();
// The media list of the program's menus; an index outside it gives an empty item.
int media_item_count();
media_file_info media_item_at(int index);
// The item selected in the menu on top of the menu stack; nothing when the stack is empty.
void select_menu_item(int item);
// The menu-state stack: the child menu of the selected item pushed; its depth; its top entry removed.
void open_child_menu();
int menu_state_depth();
void pop_menu_state();
// The on-screen menus at work: the menu sub-mode's gamepad handler (true when it acted), and the media
// of the top open menu stepped by one with wrap, the item shown by command 73.
bool gamepad_buttons_menu(const gamepad_state& state);
void menu_step_media(int direction);

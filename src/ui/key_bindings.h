#pragma once
// The keyboard of the main window. A key first runs the command set the program binds to it
// ("OnKey_" + key name, with Shift "OnKey_Shift_", with Ctrl "OnKey_Ctrl_"); only an unbound key
// reaches the fixed keys. Keys are Windows virtual-key values (platform/keycodes.h). Main thread.
#include <string>

#include "platform/window.h"
#include "scene/shift_key.h"  // shift_held

enum key_map_kind { KEY_MAP_PLAIN = 0, KEY_MAP_SHIFT = 1, KEY_MAP_CTRL = 2 };

// The command-set name the map binds to the key; "" for a key the map lacks.
std::string bound_command_set_name(int virtual_key, key_map_kind map);
// The bound set of the first table that defines it run; false when the key is unbound or no table
// defines the set.
bool run_bound_command_set(int virtual_key, key_map_kind map);
// With Shift held the Shift map, else with Ctrl the Ctrl map, else the plain map.
bool exec_key_binding(int virtual_key);

// E: the logo and the credits both on, unless both are on already, which turns both off.
void toggle_logo_and_credits();
// Esc's last stage: Yes closes the window, No changes nothing.
void exit_query(window_handle window);

// 0 when the key was handled; otherwise the default window procedure takes it.
int on_key_down(window_handle window, int virtual_key);
int on_key_up(window_handle window, int virtual_key);

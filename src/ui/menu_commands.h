#pragma once
// What a chosen menu-bar or pop-up item does (on_menu_command): the first
// rule that matches its id acts, and any id that no rule matches is not handled.
#include "platform/window.h"
#include <string>

// The target changed to the object of that key in the space view; an unknown key does nothing.
void change_target_by_name(const std::string& key);
// The view target changed to that object unless it is the target; an unknown key does nothing.
void change_view_target_by_name(const std::string& key);
// The command set of that name, state slot first; nothing when neither slot defines it.
void run_menu_command_set(const std::string& name);
// The sequence sub-mode entered and the sequence started; what fails is reported and goes no further.
void start_menu_sequence(const std::string& name);

// True when what it did needs a redraw.
bool on_menu_command(window_handle window, int command_id);

#pragma once
// The menu bar as the main window carries it: shown with the window unless FULL_SCREEN is on, and
// built again whole when its lists change (language, program, a loaded command file).
#include "platform/window.h"

// Main thread only: the full-screen switch and the window's size read it.
extern bool menu_bar_shown;

void set_menu_bar_shown(window_handle window, bool shown);
// The menu bar goes with the window unless FULL_SCREEN is on.
void attach_menu_bar(window_handle window);
// The menus destroyed, the menu bar built again and attached, under the scene lock on the main
// thread (posted from another thread, not waited for).
void rebuild_menu_bar();

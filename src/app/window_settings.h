#pragma once
// The main window's rectangle from the settings, and bringing the window to the front.
#include "platform/window.h"

// The settings' drawing area (x, y, width, height) as the window's rectangle: outside network mode widened by
// the menu bar's strip, at least 1 x 1, moved to 0 where it lies left of or above the virtual screen;
// positions and sizes are kept within +-32767 before they are added.
window_rect get_window_settings();
// The same rule with the menu strip and the screen given.
window_rect settings_window_rect(int x, int y, int width, int height, bool network_mode, int menu_height,
                                 const window_rect& screen);

// Resized by one pixel and back, shown and raised; from another thread it runs on the main thread.
void bring_main_window_to_front(window_handle window, int x, int y, int width, int height);

#pragma once
// The mouse over the main window: the object and the sky direction under the pointer, the wheel that
// zooms (with Shift it steps the information window's form) and the double click that flies to the
// pointed object. Coordinates reach the handlers as client pixels, y down from the window's top (over
// the menu bar while it is shown). Main thread. (The button handlers are in ui/mouse_drags.h.)
#include "display/window_hit_tests.h"
#include "gfx/kvl_draw_struct.h"
#include <cstdint>

// A client y as y down from the top of the draw window, below the menu bar's strip.
int mouse_y_below_strip(int y);
// The draw window of the current display mode.
kvl_draw_window& mouse_draw_window();
// What lies under a client point (x, y below the strip).
window_hit mouse_hit(int x, int y_from_top);
// A window's pixel rectangle as a view rectangle, y up.
view_rect window_view_rect(const kvl_window& window);
// A changed picture asks for a frame.
void mouse_repaint();

void on_mouse_move(int x, int y, int key_flags);
void on_double_click(int x, int y, int key_flags);
void on_mouse_wheel(uintptr_t wheel_wparam);

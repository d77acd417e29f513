#pragma once
// What lies under the mouse in a draw window: the hover state of the window buttons, the window
// and its scene's view context, the button. Positions come from the top of the client area and are
// flipped by the draw window's height. Main thread.
#include "display/display_layout.h"

// Hover flags and button states over every window of every scene; true when any changed (repaint).
bool update_hover(kvl_draw_window& draw_window, int x, int y_from_top, bool pressed);
bool update_current_button_hover(int x, int y_from_top, bool pressed);

struct window_hit {
    const kvl_window* window = nullptr;
    const kvl_window_button* button = nullptr;
    // The view of a normal-camera scene that has drawn one, for picking.
    const kvl_draw_struct* view = nullptr;
};
// The first window holding the point (pixels, y up).
window_hit find_window_at(const kvl_draw_window& draw_window, int x, int y);
window_hit hit_test(const kvl_draw_window& draw_window, int x, int y_from_top);

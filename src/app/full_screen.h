#pragma once
// Full screen: mode FULL_SCREEN 0 is the window, 1 a borderless topmost window over the monitor that
// holds it, 2 the same over all monitors. The placement and style of the window are kept on entry
// (or at maximising) and restored on leaving.
#include "platform/window.h"

struct full_screen_state {
    bool active = false;  // entered and not yet left
    window_placement saved_placement;
    window_style saved_style;
    window_rect rect;
};
// Main thread only: set_full_screen runs its work there.
extern full_screen_state full_screen;

// The side effect of a change of mode FULL_SCREEN, on the main window; from another thread it runs on
// the main thread and returns when done.
void set_full_screen();
void enter_fullscreen(window_handle window, bool all_monitors);
void leave_full_screen(window_handle window);

window_rect get_monitor_rect(window_handle window);
// The virtual screen: the union of all monitors.
window_rect get_screen_size();
// The full-screen rectangle while FULL_SCREEN is on, else the empty rectangle.
window_rect get_full_screen_rect();

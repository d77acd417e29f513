/*
 * Switches the main window between framed and full screen according to mode FULL_SCREEN, keeping
 * in full_screen the placement and style to restore. set_full_screen reads the mode on the main
 * thread and enters or leaves. Entering saves the framed state only when full screen was not
 * already active, and full_screen_changing is raised around each change. get_full_screen_rect
 * reports the stored rectangle only while the mode is non-zero.
 */
#include "app/full_screen.h"

#include "app/main_window.h"
#include "formats/modes.h"
#include "platform/task_queue.h"
#include "script/mode_check.h"
#include "ui/menu_bar_window.h"

full_screen_state full_screen;

void set_full_screen() {
    run_on_main_thread([] {
        // The window may be gone by the time the queued work runs.
        if (!window_exists(main_window)) return;
        const int value = get_mode(FULL_SCREEN);
        if (value == 0)
            leave_full_screen(main_window);
        else
            enter_fullscreen(main_window, value == 2);
    });
}

void enter_fullscreen(window_handle window, bool all_monitors) {
    full_screen_changing = true;
    // Moving from one monitor to all keeps what the window returns to.
    if (!full_screen.active) {
        if (!window_maximized) full_screen.saved_placement = get_window_placement(window);
        full_screen.saved_style = get_window_style(window);
    }
    full_screen.active = true;
    set_window_style(window, {.bordered = false, .topmost = true});
    set_menu_bar_shown(window, false);
    set_mode_if_valid(FULL_SCREEN, all_monitors ? 2 : 1);
    full_screen.rect = all_monitors ? get_screen_size() : get_monitor_rect(window);
    set_window_rect(window, full_screen.rect);
    full_screen_changing = false;
}

void leave_full_screen(window_handle window) {
    if (full_screen.active) {
        full_screen_changing = true;
        // The frame first, so that the window manager places the framed window where it was.
        set_window_style(window, full_screen.saved_style);
        set_window_placement(window, full_screen.saved_placement);
        set_menu_bar_shown(window, true);
        full_screen.active = false;
        full_screen_changing = false;
    }
    // The mode is cleared even when full screen was never active, so mode and state agree
    // afterwards.
    set_mode_if_valid(FULL_SCREEN, 0);
}

window_rect get_monitor_rect(window_handle window) {
    return monitor_rect(window);
}

window_rect get_screen_size() {
    return virtual_screen_rect();
}

window_rect get_full_screen_rect() {
    return get_mode(FULL_SCREEN) != 0 ? full_screen.rect : window_rect{};
}

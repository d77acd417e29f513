#include "app/full_screen.h"

#include <mutex>

#include "app/main_window.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/task_queue.h"
#include "ui/menu_bar.h"

full_screen_state full_screen;
bool menu_bar_shown = false;

namespace {

void show_bar(window_handle window, bool shown) {
    menu_bar_shown = shown;
    show_menu_bar(window, shown);
}

}  // namespace

void set_full_screen() {
    run_on_main_thread([] {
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
    show_bar(window, false);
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
        show_bar(window, true);
        full_screen.active = false;
        full_screen_changing = false;
    }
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

void attach_menu_bar(window_handle window) {
    show_bar(window, get_mode(FULL_SCREEN) == 0);
}

void rebuild_menu_bar() {
    const auto rebuild = [] {
        const std::lock_guard lock(scene_lock());
        destroy_menus();
        build_menu_bar();
        if (window_exists(main_window)) attach_menu_bar(main_window);
    };
    if (is_main_thread())
        rebuild();
    else
        post_main_thread_task(rebuild);
}

/*
 * Keeps the main window's menu bar in step with full-screen mode, and rebuilds the bar whole on
 * the main thread.
 */
#include "ui/menu_bar_window.h"

#include <mutex>

#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/gl_context_setup.h"
#include "platform/task_queue.h"
#include "ui/menu_bar.h"

bool menu_bar_shown = false;

void set_menu_bar_shown(window_handle window, bool shown) {
    menu_bar_shown = shown;
    show_menu_bar(window, shown);
}

void attach_menu_bar(window_handle window) {
    set_menu_bar_shown(window, get_mode(FULL_SCREEN) == 0);
}

void rebuild_menu_bar() {
    const auto rebuild = [] {
        // The scene lock is held across destroy, build and attach, so no reader sees a half-built
        // bar.
        const std::lock_guard lock(scene_lock());
        destroy_menus();
        build_menu_bar();
        if (window_exists(main_window)) attach_menu_bar(main_window);
    };
    run_or_post_on_main_thread(rebuild);
}

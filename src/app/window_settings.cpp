#include "app/window_settings.h"

#include <algorithm>

#include "app/full_screen.h"
#include "app/shell_services.h"
#include "formats/settings.h"
#include "platform/task_queue.h"

window_rect settings_window_rect(int x, int y, int width, int height, bool network_mode, int menu_height,
                                 const window_rect& screen) {
    if (!network_mode) height += menu_height;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (x < screen.left) x = 0;
    if (y < screen.top) y = 0;
    return {x, y, x + width, y + height};
}

void set_window_rect(int x, int y, int width, int height) {
    global_settings.window = {x, y, width, height};
}

// The screen is asked when the window is made, when it surely exists.
window_rect get_window_settings() {
    const auto& a = global_settings.window;
    return settings_window_rect(a.x, a.y, a.width, a.height, global_settings.network.network_mode,
                                shell_calls.menu_bar_height(), get_screen_size());
}

void bring_main_window_to_front(window_handle window, int x, int y, int width, int height) {
    run_on_main_thread([=] {
        set_window_rect(window, {x, y, x + width, y + height + 1});
        set_window_rect(window, {x, y, x + width, y + height});
        show_window(window, show_command::show);
        raise_window(window);
    });
}

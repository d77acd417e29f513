/*
 * Turns the stored window area into a screen rectangle and brings the main window forward. Every
 * rectangle goes through screen_rect. It clamps the position and size in 64-bit before forming the
 * right and bottom edges, so values from the settings or from peers cannot overflow the int sums.
 */
#include "app/window_settings.h"

#include <algorithm>
#include <cstdint>

#include "app/full_screen.h"
#include "formats/settings.h"
#include "platform/task_queue.h"
#include "ui/menu_bar.h"

namespace {

// Peers may give any int: the sums are formed only after the parts are brought within the range.
constexpr int64_t SCREEN_COORDINATE_LIMIT = WINDOW_COORDINATE_LIMIT;

// Width 0 and height 600 at (100, 50) give {100, 50, 101, 650}: the size is at least 1, and each
// far edge is a clamped position plus a clamped size.
window_rect screen_rect(int64_t x, int64_t y, int64_t width, int64_t height) {
    x = std::clamp(x, -SCREEN_COORDINATE_LIMIT, SCREEN_COORDINATE_LIMIT);
    y = std::clamp(y, -SCREEN_COORDINATE_LIMIT, SCREEN_COORDINATE_LIMIT);
    width = std::clamp<int64_t>(width, 1, SCREEN_COORDINATE_LIMIT);
    height = std::clamp<int64_t>(height, 1, SCREEN_COORDINATE_LIMIT);
    return {int(x), int(y), int(x + width), int(y + height)};
}

}  // namespace

window_rect settings_window_rect(int x, int y, int width, int height, bool network_mode, int menu_height,
                                 const window_rect& screen) {
    const int64_t full_height = network_mode ? int64_t(height) : int64_t(height) + menu_height;
    // Only a position left of or above the screen is replaced, and by 0 rather than by the
    // screen's edge; the menu strip is added in 64-bit.
    return screen_rect(x < screen.left ? 0 : x, y < screen.top ? 0 : y, width, full_height);
}

// The screen is asked when the window is made, when it surely exists.
window_rect get_window_settings() {
    const auto& a = global_settings.window;
    return settings_window_rect(a.x, a.y, a.width, a.height, global_settings.network.network_mode,
                                menu_bar_height(), get_screen_size());
}

void bring_main_window_to_front(window_handle window, int x, int y, int width, int height) {
    run_on_main_thread([=] {
        // The first rectangle is one pixel taller than the second, so the second is a real size
        // change even when the window already has that size; the lambda captures its arguments by
        // value.
        set_window_rect(window, screen_rect(x, y, width, int64_t(height) + 1));
        set_window_rect(window, screen_rect(x, y, width, height));
        show_window(window, show_command::show);
        raise_window(window);
    });
}

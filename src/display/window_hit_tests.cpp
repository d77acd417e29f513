/*
 * Turns mouse positions measured from the top into pixels measured from the bottom, using the draw
 * window's height. For example, height 1080 and y_from_top 0 give y 1080. It then searches the
 * windows of every scene in order for hover changes, the window under the point and its button.
 */
#include "display/window_hit_tests.h"

#include "formats/modes.h"

bool update_hover(kvl_draw_window& draw_window, int x, int y_from_top, bool pressed) {
    const int y = draw_window.height - y_from_top;
    bool changed = false;
    for (kvl_scene& scene : draw_window.scenes)
        for (kvl_window& window : scene.windows)
            changed |= update_button_hover(window.button_groups, x, y, pressed);
    return changed;
}

bool update_current_button_hover(int x, int y_from_top, bool pressed) {
    return update_hover(get_draw_window(current_display_mode()), x, y_from_top, pressed);
}

window_hit find_window_at(const kvl_draw_window& draw_window, int x, int y) {
    for (const kvl_scene& scene : draw_window.scenes)
        for (const kvl_window& window : scene.windows)
            if (window.pixel.contains(x, y)) {
                // A view is returned only for a normal camera whose view is valid; otherwise it is
                // null.
                const bool pickable = scene.camera_type == camera_type::normal_camera && scene.view_valid;
                return {&window, nullptr, pickable ? &scene.view : nullptr};
            }
    return {};
}

window_hit hit_test(const kvl_draw_window& draw_window, int x, int y_from_top) {
    const int y = draw_window.height - y_from_top;
    window_hit hit = find_window_at(draw_window, x, y);
    // Buttons are searched only inside the window that was hit, whatever their group's hover flag.
    if (hit.window) hit.button = find_button(hit.window->button_groups, x, y);
    return hit;
}

/*
 * Turns the main window's mouse events into hover picking, double-click targeting and wheel
 * actions, and hands button drags to the drag handlers. Each handler first moves y below the menu
 * bar's strip and hit-tests the current display mode's draw window. Views take y up, so y is
 * flipped against the draw window's height before picking or aiming. The object picked while
 * hovering is what a later double click acts on.
 */
#include "ui/mouse.h"

#include <mutex>

#include "display/picking.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "platform/keycodes.h"
#include "platform/mouse_input.h"
#include "scene/pointer_direction.h"
#include "scene/target_change.h"
#include "script/mode_commands.h"
#include "script/redraw.h"
#include "script/view_params.h"
#include "solar/view_target_change.h"
#include "ui/cursor_hiding.h"
#include "ui/head_commands.h"
#include "ui/menu_bar.h"
#include "ui/mouse_drags.h"
#include "ui/surface_click.h"

namespace {

constexpr int INFO_WINDOW_MODES = 5;

// The last position, to drop repeated moves; y below the strip.
struct {
    int x = -1, y = -1;
} last_mouse;

// The dome master and the equirectangular view have no single ray per pixel to pick along.
bool picking_applies() {
    const int display = get_mode(MODE_DISPMODE);
    return get_mode(MODE_MAIN) == MODE_MAIN_SPACE && display != MODE_DISPLAY_DOME_MASTER &&
           display != MODE_DISPLAY_EQUIRECTANGULAR;
}

// Reads what the last hover picked, under the scene lock; on_double_click ignores a negative
// value.
int current_pointed_object() {
    const std::lock_guard lock(scene_lock());
    return pointed_object;
}

// The object and the sky direction under the pointer, in a window whose view can say.
bool hover(int x, int y_from_top) {
    bool changed = update_current_button_hover(x, y_from_top, false);
    const window_hit hit = mouse_hit(x, y_from_top);
    if (!hit.window) return changed;
    if (hit.view) {
        const view_rect rect = window_view_rect(*hit.window);
        // Flips y to count up from the draw window's bottom; e.g. height 600 and y 100 give 500.
        const int up_y = mouse_draw_window().height - y_from_top;
        if (picking_applies()) pick_object_at(*hit.view, rect, x, up_y);
        update_pointer_direction(*hit.view, rect, x, up_y);
    }
    // Any move over a window counts as a change, so on_mouse_move repaints; off every window only
    // a button-hover change does.
    return true;
}

void shift_wheel(int delta) {
    if (delta == 0) return;
    const int mode = get_mode(INFO_WINDOW_MODE);
    // A step of INFO_WINDOW_MODES - 1 is one back modulo the count: from mode 0 a positive delta
    // gives (0 + 4) % 5 = 4, a negative one gives 1.
    const int step = delta < 0 ? 1 : INFO_WINDOW_MODES - 1;
    exec_mode_option(INFO_WINDOW_MODE, (mode + step) % INFO_WINDOW_MODES);
}

}  // namespace

int mouse_y_below_strip(int y) {
    return y - menu_bar_height();
}

kvl_draw_window& mouse_draw_window() {
    return get_draw_window(current_display_mode());
}

window_hit mouse_hit(int x, int y_from_top) {
    return hit_test(mouse_draw_window(), x, y_from_top);
}

view_rect window_view_rect(const kvl_window& window) {
    const int_rect& p = window.pixel;
    return {
        .left = p.x0, .right = p.x1, .top = p.y1, .bottom = p.y0, .width = p.width(), .height = p.height()};
}

void mouse_repaint() {
    request_redraw();
}

void on_mouse_move(int x, int y, int key_flags) {
    // Converted before the comparison, so last_mouse holds below-strip coordinates.
    y = mouse_y_below_strip(y);
    if (x == last_mouse.x && y == last_mouse.y) return;
    last_mouse = {x, y};
    restore_cursor(global_settings.mouse.hide_timeout);
    // The left button wins when both are held; hover picking runs only with no button down.
    if (key_flags & mk_lbutton)
        left_drag(x, y);
    else if (key_flags & mk_rbutton)
        right_drag(x, y);
    else if (hover(x, y))
        mouse_repaint();
}

void on_double_click(int x, int y, int key_flags) {
    if (get_mode(MODE_MAIN) != MODE_MAIN_SPACE) return;
    y = mouse_y_below_strip(y);
    const window_hit hit = mouse_hit(x, y);
    if (!hit.window || hit.button) return;
    const int object = current_pointed_object();
    if (object < 0) return;
    // A double click on the current target aims at the clicked surface point instead of changing
    // target; with Ctrl it does nothing.
    if (object == get_mode(TARGET)) {
        if (!(key_flags & mk_control) && hit.view)
            turn_to_clicked_surface_point(*hit.view, window_view_rect(*hit.window), x,
                                          mouse_draw_window().height - y);
        return;
    }
    if (key_flags & mk_control)
        turn_to_view_target(object);
    else
        change_target(object);
}

void on_mouse_wheel(uintptr_t wheel_wparam) {
    const int delta = wheel_delta(wheel_wparam);
    if (wparam_key_flags(wheel_wparam) & mk_shift)
        shift_wheel(delta);
    else if (delta != 0)
        wheel_zoom(delta);
    mouse_repaint();
}

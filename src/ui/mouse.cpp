#include "ui/mouse.h"

#include <mutex>

#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/keycodes.h"
#include "platform/mouse_input.h"
#include "scene/picking.h"
#include "scene/pointer_direction.h"
#include "scene/target_change.h"
#include "scene/view_target_change.h"
#include "script/mode_commands.h"
#include "script/state_services.h"
#include "script/view_params.h"
#include "ui/joints.h"

namespace {

constexpr int INFO_WINDOW_MODES = 5;

void request_redraw() {
    if (state_effect_calls.request_redraw) state_effect_calls.request_redraw();
}

// The dome master and the equirectangular view have no single ray per pixel to pick along.
bool picking_applies() {
    const int display = get_mode(MODE_DISPMODE);
    return get_mode(MODE_MAIN) == MODE_MAIN_SPACE && display != MODE_DISPLAY_DOME_MASTER &&
           display != MODE_DISPLAY_EQUIRECTANGULAR;
}

int current_pointed_object() {
    const std::lock_guard lock(scene_lock());
    return pointed_object;
}

}  // namespace

view_rect mouse_view_rect(const kvl_draw_struct& draw) {
    const view_rect& v = draw.viewport;
    return {.left = v.left, .right = v.right, .top = v.height, .bottom = 0, .width = v.width, .height = v.height};
}

int mouse_view_y(const kvl_draw_struct& draw, int y) {
    return draw.viewport.height + menu_bar_height() - y;
}

void on_mouse_move(int x, int y, int) {
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    const view_rect rect = mouse_view_rect(draw);
    const int up_y = mouse_view_y(draw, y);
    if (picking_applies()) pick_object_at(draw, rect, x, up_y);
    update_pointer_direction(draw, rect, x, up_y);
    request_redraw();
}

void on_double_click(int, int, int key_flags) {
    if (get_mode(MODE_MAIN) != MODE_MAIN_SPACE) return;
    const int object = current_pointed_object();
    if (object < 0 || object == get_mode(TARGET)) return;
    if (key_flags & mk_control)
        start_view_target_change(object);
    else
        change_target(object);
}

void on_mouse_wheel(uintptr_t wheel_wparam) {
    const int delta = wheel_delta(wheel_wparam);
    if ((wparam_key_flags(wheel_wparam) & mk_shift) && delta != 0) {
        const int mode = get_mode(INFO_WINDOW_MODE);
        const int step = delta < 0 ? 1 : INFO_WINDOW_MODES - 1;
        exec_mode_option(INFO_WINDOW_MODE, (mode + step) % INFO_WINDOW_MODES);
    }
    request_redraw();
}

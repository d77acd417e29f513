/*
 * Gamepad handlers of the image, chart and pointer sub-modes. A fresh press of a leave button ends
 * the sub-mode; otherwise the sticks, scaled by the tick's length, change the chart's direction
 * and zoom or move the pointer. The current view or pointer is copied under the scene lock and the
 * lock is released before the changed value goes out as a command, so the commands do the storing.
 * Each handler returns true only when it acted.
 */
#include <algorithm>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/media_file_info.h"
#include "formats/settings.h"
#include "guides/submode_overlays.h"
#include "script/command.h"
#include "script/submodes.h"
#include "script/view_params.h"
#include "ui/gamepad_handlers.h"
#include "ui/menu_runtime.h"
#include "ui/timer_tick.h"

namespace {

// The running tick's step of the image, chart and pointer sub-modes.
float overlay_step() {
    // At a 15 ms tick the step is 1, and a 30 ms tick gives 2, so a stick held still moves at the
    // same speed per second.
    return float(tick_ms()) / 15;
}

// Only a fresh press of either button leaves; a button already held from before does nothing.
bool leave_on_press(const gamepad_state& state, gamepad_button_id a, gamepad_button_id b) {
    if (!pressed(state.buttons[a]) && !pressed(state.buttons[b])) return false;
    leave_sub_mode();
    return true;
}

// The chart's or image's direction and zoom; the commands wrap, clamp and store them.
bool turn_chart(const gamepad_state& state, bool turns) {
    const float h = overlay_step();
    const float x = stick(state.axes[axis_x]), y = stick(state.axes[axis_y]), r = stick(state.axes[axis_rz]);
    chart_view_state view;
    {
        const std::lock_guard lock(scene_lock());
        view = chart_view;
    }
    bool acted = false;
    // With turns false only the rz zoom acts. For example, x = 0.5 at h = 1 adds 0.25 to the
    // azimuth.
    if (turns && x != 0) {
        exec_command(COMMAND_SET_CHART_AZIMUTH, view.azimuth + 0.5f * x * h);
        acted = true;
    }
    if (turns && y != 0) {
        exec_command(COMMAND_SET_CHART_ELEVATION, view.altitude + 0.5f * y * h);
        acted = true;
    }
    if (r != 0) {
        // A positive rz lowers the scale: r = 1 at h = 1 takes 0.02 off.
        exec_command(COMMAND_SET_CHART_ZOOM, view.scale - 0.02f * r * h);
        acted = true;
    }
    return acted;
}

// While a popup image shows, the image handler passes false to turn_chart, so only the zoom stays.
bool shows_popup_image() {
    const std::lock_guard lock(scene_lock());
    return overlay_media.type == MEDIA_POPUP_IMAGE;
}

}  // namespace

bool gamepad_buttons_image(const gamepad_state& state) {
    if (leave_on_press(state, btn_cir, btn_crs)) return true;
    bool acted = turn_chart(state, !shows_popup_image());
    // R1 steps one media item forward and L1 one back; R1 wins when both are pressed in the same
    // tick.
    if (pressed(state.buttons[btn_r1])) {
        menu_step_media(1);
        acted = true;
    } else if (pressed(state.buttons[btn_l1])) {
        menu_step_media(-1);
        acted = true;
    }
    return acted;
}

bool gamepad_buttons_chart(const gamepad_state& state) {
    if (leave_on_press(state, btn_cir, btn_crs)) return true;
    return turn_chart(state, true);
}

bool gamepad_buttons_pointer(const gamepad_state& state) {
    // The pointer sub-mode leaves on SELECT or CRS, not on CIR.
    if (leave_on_press(state, btn_select, btn_crs)) return true;
    const float h = overlay_step();
    const float x = stick(state.axes[axis_x]), y = stick(state.axes[axis_y]), r = stick(state.axes[axis_rz]);
    // Centred sticks send no command and ask for no redraw.
    if (x == 0 && y == 0 && r == 0) return false;
    vector3<float> p;
    {
        const std::lock_guard lock(scene_lock());
        p = pointer_position;
    }
    p.x += 0.5f * h * x;
    // Y is subtracted, the opposite sign from x.
    p.y -= 0.5f * h * y;
    // Depth moves ten times as fast as x and y, and it never goes below 1.5 times near_z. For
    // example, with near_z 1, z 2, r 1 and h 1, the new depth 2 - 5 = -3 becomes 1.5.
    if (r != 0) p.z = std::max(1.5f * global_settings.configuration.near_z, p.z - 5 * h * r);
    exec_command(COMMAND_SET_POINTER_POSITION, p);
    return true;
}

/*
 * Gamepad handler of the setting sub-mode, which lasts only while CRS is held down. Each tick it
 * first sets the head's spin rates from the stick. It then tries, in order, the L1/R1 time step,
 * the L3 view reset, the R3 and SQR command sets, the Z-stick zoom and TRI, and it stops at the
 * first one that acts.
 */
#include <algorithm>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/navigation.h"
#include "scene/reset_view_target.h"
#include "script/command.h"
#include "script/command_set_exec.h"
#include "script/mode_commands.h"
#include "script/selection.h"
#include "script/submodes.h"
#include "script/switches.h"
#include "script/view_params.h"
#include "ui/gamepad_handlers.h"
#include "ui/inertia.h"
#include "ui/timer_animations.h"

namespace {

// The control readout kind that shows the time step.
constexpr uint8_t READOUT_TIME_STEP = 1;
// TIME_STEP runs from 0 to 12 and ZOOM from 0 to 5.
constexpr int TIME_STEP_LAST = 12;
constexpr int ZOOM_LAST = 5;

void set_head_rates(const gamepad_state& state) {
    float g = speed_gain();
    if (get_mode(MODE_MAIN) != MODE_MAIN_SPACE) {
        const std::lock_guard lock(scene_lock());
        // Outside space a narrower view turns the head more slowly: a view_angle of 22.5 halves g.
        g *= view_angle / 45;
    }
    float tx = stick(state.axes[axis_x]), ty = stick(state.axes[axis_y]), roll = 0;
    // While L2 is held, the X stick rolls the head and the turning stops.
    if (state.buttons[btn_l2].down) {
        roll = tx;
        tx = ty = 0;
    }
    // Pushing a stick positive gives a negative rate. For example, g = 1 and ty = 0.5 give -1.25
    // on the first axis.
    set_head_spin_rate({-2.5f * g * ty, -2.5f * g * tx, -2.5f * g * roll});
}

int time_step_press(const gamepad_state& state) {
    if (pressed(state.buttons[btn_r1])) return 1;
    if (pressed(state.buttons[btn_l1])) return -1;
    return 0;
}

void change_time_step(int s) {
    // The readout is switched to the time step before stepping, and the selection flags are
    // refreshed after the switch.
    if (control_readout_kind != READOUT_TIME_STEP) {
        exec_command(COMMAND_SET_CONTROL_READOUT, char(READOUT_TIME_STEP));
        update_selection_flags();
    }
    const int step = get_mode(TIME_STEP);
    // The step is clamped. At 12 an R1 press keeps 12 and runs no mode option, yet the date is
    // still shown again.
    const int next = std::clamp(step + s, 0, TIME_STEP_LAST);
    if (next != step) exec_mode_option(TIME_STEP, next);
    if (is_switch_on(SWITCH_DATE_FADE)) show_date_again();
}

// The Z stick's fresh push changes ZOOM; at either end nothing, so TRI may still act.
bool change_zoom(const gamepad_axis& z) {
    if (!z.changed) return false;
    const int zoom = get_mode(ZOOM);
    // A positive Z push lowers ZOOM and a negative one raises it. With zoom 5 and a negative push
    // this returns false, so TRI can still act.
    if (z.value > 0 && zoom >= 1) {
        exec_mode_option(ZOOM, zoom - 1);
        return true;
    }
    if (z.value < 0 && zoom <= ZOOM_LAST - 1) {
        exec_mode_option(ZOOM, zoom + 1);
        return true;
    }
    return false;
}

bool run_setting_buttons(const gamepad_state& state) {
    if (pressed(state.buttons[btn_l3])) {
        reset_view_target();
        return true;
    }
    for (auto [button, name] : {std::pair{btn_r3, "BUTTON_CRS_R3"}, std::pair{btn_sqr, "BUTTON_CRS_SQR"}}) {
        if (!pressed(state.buttons[button])) continue;
        exec_command_set(name);
        return true;
    }
    if (change_zoom(state.axes[axis_z])) return true;
    if (!pressed(state.buttons[btn_tri])) return false;
    exec_command_set("BUTTON_CRS_TRI");
    return true;
}

}  // namespace

// The setting sub-mode lasts while CRS is held: the sticks turn the head, L1 and R1 the time step.
bool gamepad_buttons_setting(const gamepad_state& state) {
    if (!state.buttons[btn_crs].down) {
        leave_sub_mode();
        return true;
    }
    set_head_rates(state);
    if (const int s = time_step_press(state)) {
        change_time_step(s);
        return true;
    }
    // Pulling Y negative while the date fades shows the date again, and the remaining buttons
    // still run.
    if (is_switch_on(SWITCH_DATE_FADE) && state.axes[axis_y].value < 0) show_date_again();
    return run_setting_buttons(state);
}

#include <mutex>

#include "display/window_buttons.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/sequence_steps.h"
#include "script/command_set_exec.h"
#include "script/redraw.h"
#include "script/sequences.h"
#include "script/submodes.h"
#include "script/switches.h"
#include "ui/gamepad_handlers.h"
#include "ui/menu_runtime.h"

namespace {

// The button sets of the normal and sequence sub-modes, in the order they are tested.
bool run_button_sets(const gamepad_state& state) {
    for (auto [button, name] : {std::pair{btn_start, "BUTTON_PLAY"}, std::pair{btn_select, "BUTTON_SELECT"},
                                std::pair{btn_tri, "BUTTON_TRI"}}) {
        if (!pressed(state.buttons[button])) continue;
        exec_command_set(name);
        return true;
    }
    if (!pressed(state.buttons[btn_sqr])) return false;
    exec_command_set(get_mode(MODE_MAIN) == MODE_MAIN_SPACE ? "BUTTON_SQR_SPACE" : "BUTTON_SQR_PLANETARIUM");
    broadcast_switch_bits();
    request_redraw();
    return true;
}

int time_direction(const gamepad_state& state) {
    const int held = held_window_button;
    if (state.buttons[btn_r1].down || held == BUTTON_TIME_FORWARD) return 1;
    if (state.buttons[btn_l1].down || held == BUTTON_TIME_BACK) return -1;
    return 0;
}

}  // namespace

bool gamepad_buttons_normal(const gamepad_state& state) {
    if (pressed(state.buttons[btn_cir])) {
        exec_command_set("BUTTON_CIR");
        return true;
    }
    if (state.buttons[btn_crs].down) {
        enter_submode(SUBMODE_SETTING);
        return true;
    }
    return gamepad_buttons_common(state);
}

bool gamepad_buttons_common(const gamepad_state& state) {
    if (run_button_sets(state)) return true;
    set_navigation_stick_rates(state);
    return step_time_repeat(time_direction(state));
}

bool gamepad_buttons_sequence(const gamepad_state& state) {
    if (pressed(state.buttons[btn_cir])) {
        // One step: the pending pause or transition finished (its end starts the next step), or else
        // the next step started; after the last step the sequence sub-mode is left.
        if (!advance_sequence_by_hand()) leave_sub_mode();
        return true;
    }
    if (pressed(state.buttons[btn_crs])) {
        // Leaving stops the sequence, which first ends its pending pause or transition where it was
        // going: a flight stopped halfway arrives.
        leave_sub_mode();
        return true;
    }
    return gamepad_buttons_common(state);
}

bool run_submode_handler(int submode, const gamepad_state& state) {
    switch (submode) {
    case SUBMODE_SETTING:
        return gamepad_buttons_setting(state);
    case SUBMODE_MENU:
        return gamepad_buttons_menu(state);
    case SUBMODE_SEQUENCE:
        return gamepad_buttons_sequence(state);
    case SUBMODE_IMAGE:
        return gamepad_buttons_image(state);
    case SUBMODE_VIDEO:
        return gamepad_buttons_video(state);
    case SUBMODE_3D_CHART:
        return gamepad_buttons_chart(state);
    case SUBMODE_POINTER:
        return gamepad_buttons_pointer(state);
    case SUBMODE_BLACKOUT:
        if (!pressed(state.buttons[btn_crs])) return false;
        leave_sub_mode();
        return true;
    default:
        return gamepad_buttons_normal(state);
    }
}

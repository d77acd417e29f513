#include "ui/timer_tick.h"

#include <atomic>

#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/target_change.h"
#include "scene/view_target_change.h"
#include "script/countdown.h"
#include "script/head_reset.h"
#include "script/scale_commands.h"
#include "script/state_services.h"
#include "script/submodes.h"
#include "ui/gamepad_state.h"
#include "ui/joints.h"

namespace {

// Shared with the main thread: it reads input_active for low-resolution frames and tells activation.
std::atomic<bool> window_is_active{false};
std::atomic<bool> input_active_now{false};
bool input_active_last_tick = false;

bool step_head_reset_if_running() {
    if (!head_reset_running()) return false;
    step_head_reset();
    return true;
}

// Each navigation that runs takes one step, in this order.
bool step_navigation() {
    bool moved = false;
    for (bool (*step)() : {advance_target_change, advance_view_target_change, step_head_reset_if_running,
                           advance_transition}) {
        moved |= step();
    }
    return moved;
}

bool blackout_buttons(const gamepad_state& state) {
    const gamepad_button& crs = state.buttons[btn_crs];
    if (!(crs.down && crs.changed)) return false;
    leave_sub_mode();
    return true;
}

bool run_submode_handler(const gamepad_state& state) {
    switch (get_mode(MODE_SUBMODE)) {
    case SUBMODE_BLACKOUT:
        return blackout_buttons(state);
    default:
        return false;
    }
}

bool redraw_wanted(bool acted, bool moved) {
    return acted || moved || (input_active_last_tick && !input_active_now);
}

}  // namespace

static bool input_step(bool read_input);

void mark_input_active() { input_active_now = true; }

bool input_active() { return input_active_now; }

void gamepad_acquire(bool acquire) { window_is_active = acquire; }

bool poll_gamepad() { return input_step(true); }

// Without focus the keys and the stick are not read, but the animations go on: a window that never
// receives a focus event (no window manager) still flies to its targets.
bool input_step(bool read_input) {
    bool acted = false;
    if (read_input) {
        read_gamepad_state(gamepad, nullptr, global_settings.joystick.enable);
        acted = run_submode_handler(gamepad);
    }
    const bool moved = step_navigation();
    if (redraw_wanted(acted, moved)) state_effect_calls.request_redraw();
    return acted || moved;
}

void timer_tick() {
    if (current_machine_role() == machine_role::display_machine) return;
    input_active_last_tick = input_active_now;
    input_active_now = false;
    input_step(window_is_active);
    step_countdown();
}

#include "ui/timer_tick.h"

#include <atomic>

#include "formats/modes.h"
#include "formats/settings.h"
#include "platform/gamepad.h"
#include "script/countdown.h"
#include "script/redraw.h"
#include "script/state_services.h"
#include "ui/gamepad_handlers.h"
#include "ui/gamepad_state.h"
#include "ui/inertia.h"
#include "ui/navigation_step.h"

namespace {

// Shared with the main thread, which tells activation.
std::atomic<bool> window_is_active{false};
bool input_active_last_tick = false;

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
        joystick_reading device;
        const bool device_read = global_settings.joystick.enable && gamepad_read(device);
        read_gamepad_state(gamepad, device_read ? &device : nullptr, global_settings.joystick.enable);
        acted = run_submode_handler(get_mode(MODE_SUBMODE), gamepad);
    }
    const bool moved = gamepad_navigate();
    if (redraw_wanted(acted, moved)) request_redraw();
    return acted || moved;
}

void timer_tick() {
    if (current_machine_role() == machine_role::display_machine) return;
    input_active_last_tick = input_active_now;
    input_active_now = false;
    clear_stick_rates();
    input_step(window_is_active);
    step_countdown();
}

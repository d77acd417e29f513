#include "ui/timer_tick.h"

#include <algorithm>
#include <atomic>

#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "platform/gamepad.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "script/countdown.h"
#include "script/redraw.h"
#include "ui/cursor_hiding.h"
#include "ui/gamepad_handlers.h"
#include "ui/gamepad_state.h"
#include "ui/inertia.h"
#include "ui/navigation_step.h"
#include "ui/timer_animations.h"

namespace {

// Shared with the main thread, which tells activation.
std::atomic<bool> window_is_active{false};
// The running tick's length; 0 between ticks.
unsigned this_tick_ms = 0;
// What the last ticks left over of a count-down period.
unsigned countdown_carry_ms = 0;
bool input_active_last_tick = false;
// Whether the last tick acted or moved; read after it on the timer thread.
bool last_tick_moved = false;

// Without a device open, a plugged-in one is looked for this often while the timer rests.
constexpr int gamepad_search_ms = 1000;

bool redraw_wanted(bool acted, bool moved) {
    return acted || moved || (input_active_last_tick && !input_active_now);
}

// The whole timer periods the running tick makes up with what the ticks before left over.
int countdown_periods() {
    const unsigned period = tick_period_ms();
    countdown_carry_ms += tick_ms();
    const unsigned periods = countdown_carry_ms / period;
    countdown_carry_ms -= periods * period;
    return int(periods);
}

}  // namespace

static bool input_step(bool read_input);

void mark_input_active() {
    input_active_now = true;
}

bool input_active() {
    return input_active_now;
}

void gamepad_acquire(bool acquire) {
    window_is_active = acquire;
}

bool poll_gamepad() {
    return input_step(true);
}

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

unsigned tick_period_ms() {
    return unsigned(std::max(1, global_settings.joystick.timer_interval));
}

unsigned tick_ms() {
    return this_tick_ms > 0 ? this_tick_ms : tick_period_ms();
}

void timer_tick(unsigned elapsed_ms) {
    if (current_machine_role() == machine_role::display_machine) return;
    this_tick_ms = std::clamp(elapsed_ms, 1u, std::max(longest_tick_ms, tick_period_ms()));
    input_active_last_tick = input_active_now;
    input_active_now = false;
    clear_stick_rates();
    last_tick_moved = input_step(window_is_active);
    step_countdown(countdown_periods());
    this_tick_ms = 0;
}

int input_timer_rest_ms(const input_tick_activity& a) {
    if (a.moved || a.input_held || a.input_active || a.gamepad_open || a.countdown_running ||
        a.cursor_countdown)
        return -1;
    int limit = 0;
    const auto at_most = [&limit](int ms) { limit = limit == 0 ? ms : std::min(limit, ms); };
    if (a.realtime_due_ms >= 0) at_most(std::max(1, a.realtime_due_ms));
    if (a.gamepad_looked_for) at_most(gamepad_search_ms);
    return limit;
}

input_tick_activity input_tick_activity_now(uint32_t now_ms) {
    const bool reading = window_is_active && global_settings.joystick.enable;
    const bool device = reading && joystick_available();
    return {.moved = last_tick_moved,
            .input_held = any_key_down() || mouse_button_held(),
            .input_active = input_active_now,
            .gamepad_open = device,
            .gamepad_looked_for = reading && !device && gamepad_system_available(),
            .countdown_running = countdown_running(),
            .cursor_countdown = cursor_hide_countdown > 0,
            .realtime_due_ms = realtime_clock_due_in_ms(now_ms)};
}

#include "formats/command_ids.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "script/exec_calls.h"
#include "script/switches.h"
#include "ui/gamepad_handlers.h"
#include "ui/timer_animations.h"
#include "ui/timer_tick.h"

time_repeat_state time_repeat;

namespace {

// Milliseconds a held direction waits after its first step: whole timer periods.
int repeat_pause_ms() {
    const int period = int(tick_period_ms());
    return int(global_settings.date.input_pause / (float(period) / 1000)) * period;
}

void step_time(int direction) {
    mark_input_active();
    exec_int_command(COMMAND_ADVANCE_TIME_STEP, direction);
    set_switch_bit(SWITCH_REALTIME_MODE, false);
    broadcast_switch_bits();
    if (is_switch_on(SWITCH_DATE_FADE)) show_date_again();
}

}  // namespace

bool step_time_repeat(int direction) {
    if (direction != time_repeat.last_direction) {
        time_repeat = {direction, 0};
    } else if (const int pause = repeat_pause_ms(); time_repeat.counter <= pause) {
        // The counter stops once past the pause: a direction held for days cannot overflow it.
        time_repeat.counter += int(tick_ms());
        if (time_repeat.counter <= pause) return false;
    }
    if (direction == 0) return false;
    step_time(direction);
    return true;
}

#include "script/countdown.h"

#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "script/exec_calls.h"

countdown_state countdown;

void set_progress_steps(int steps) {
    const std::lock_guard lock(scene_lock());
    countdown.total = countdown.remaining = steps;
}

void set_progress_display(int kind) {
    const std::lock_guard lock(scene_lock());
    countdown.kind = kind;
}

float progress_fraction() {
    const std::lock_guard lock(scene_lock());
    return countdown.total == 0 ? 1.0f : 1.0f - float(countdown.remaining) / float(countdown.total);
}

void step_countdown() {
    int remaining = 0;
    {
        const std::lock_guard lock(scene_lock());
        if (countdown.remaining < 1) return;
        if (++countdown.tick_counter < countdown.ticks_per_step) return;
        countdown.tick_counter = 0;
        remaining = countdown.remaining - 1;
    }
    exec_int_command(COMMAND_COUNTDOWN_STEP, remaining);
}

bool countdown_running() {
    const std::lock_guard lock(scene_lock());
    return countdown.remaining >= 1;
}

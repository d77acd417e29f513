/*
 * Holds the progress countdown (its step total, remaining count and tick counter) under
 * scene_lock(), and turns elapsed ticks into countdown steps.
 */
#include "script/countdown.h"

#include <algorithm>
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
    // No total counts as finished, giving 1.0; a total of 10 with 4 remaining gives 0.6.
    return countdown.total == 0 ? 1.0f : 1.0f - float(countdown.remaining) / float(countdown.total);
}

void step_countdown(int ticks) {
    int remaining = 0;
    {
        const std::lock_guard lock(scene_lock());
        if (countdown.remaining < 1 || ticks < 1) return;
        countdown.tick_counter += ticks;
        // A divisor below 1 makes every period a step.
        const int per_step = std::max(1, countdown.ticks_per_step);
        if (countdown.tick_counter < per_step) return;
        // With 3 ticks a step, a counter of 1 and 5 new ticks: 6 ticks, 2 steps and a counter of
        // 0, so 10 remaining becomes 8.
        const int steps = countdown.tick_counter / per_step;
        countdown.tick_counter %= per_step;
        remaining = std::max(0, countdown.remaining - steps);
    }
    // Runs after the lock is released; the remaining count is not lowered here, only passed to the
    // command.
    exec_int_command(COMMAND_COUNTDOWN_STEP, remaining);
}

bool countdown_running() {
    const std::lock_guard lock(scene_lock());
    return countdown.remaining >= 1;
}

#include "script/countdown.h"

#include <mutex>

#include "formats/locks.h"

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

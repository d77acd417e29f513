/*
 * Holds the scale commands' shared state and turns their arguments into either an immediate scale
 * change or a logarithmic transition that the scene model steps under the scene lock.
 */
#include "script/scale_commands.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "script/command.h"
#include "script/command_services.h"
#include "script/view_params.h"

scale_transition_state scale_transition;
scale_threshold image_popup_thresholds[2];

namespace {

// A scale from a command file or a peer: no logarithm of 0, a negative or a non-finite scale.
bool usable_scale(double scale) {
    return scale > 0 && std::isfinite(scale);
}

}  // namespace

double scale_transition_duration(double from, double to) {
    // For example, 1 to 100 gives |ln 100| / 4.6 ≈ 1.0 second, while 1 to 2 gives 0.15 and is
    // raised to 0.5.
    return std::max(0.5, std::abs(std::log(to) - std::log(from)) / 4.6);
}

void start_scale_transition(double from, double to) {
    if (!usable_scale(from) || !usable_scale(to)) return;
    const std::lock_guard lock(scene_lock());
    scale_transition.start = std::log(from);
    scale_transition.end = std::log(to);
    scale_transition.elapsed = 0;
    scale_transition.duration = scale_transition_duration(from, to);
    // Equal to `from`, so the transition starts at the old scale.
    scale_transition.current = std::exp(scale_transition.start);
    scale_transition.active = true;
}

void set_scale_command(double scale) {
    exec_command(COMMAND_SET_SCALE, scale);
}

void set_scale_handler(const double& scale) {
    if (!usable_scale(scale)) return;
    const double ratio = scale / command_effect_calls.current_scale();
    // Only a real change clears the preset: 100 to 100.05 is a ratio of 1.0005 and keeps it.
    if (ratio > 1.001 || ratio < 0.999) clear_scale_preset();
    command_effect_calls.set_scale(scale);
}

void change_scale_handler(const double& scale) {
    start_scale_transition(command_effect_calls.current_scale(), scale);
}

#include "scene/scale_commands.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/navigation.h"
#include "script/command.h"
#include "script/command_limits.h"
#include "script/switches.h"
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
    return std::max(0.5, std::abs(std::log(to) - std::log(from)) / 4.6);
}

void start_scale_change(double to) {
    const double from = current_scale();
    if (!usable_scale(from) || !usable_scale(to)) return;
    const std::lock_guard lock(scene_lock());
    scale_transition.log_scale_from = std::log(from);
    scale_transition.log_scale_to = std::log(to);
    scale_transition.transition_progress = 0;
    scale_transition.transition_duration = scale_transition_duration(from, to);
    scale_transition.current_scale = from;
    scale_transition.scale_change_running = true;
}

void start_scale_transition() {
    start_scale_change(object_view_distance(get_mode(TARGET)));
}

float next_transition_progress(float progress, double duration, double seconds) {
    const double step = seconds / duration;
    // A zero duration ends at once; a NaN one must not keep an animation alive.
    if (!(step >= 0 && step < 1)) return 1;
    return std::min(1.0f, float(progress + step));
}

bool advance_transition(double seconds) {
    double scale = 0;
    {
        const std::lock_guard lock(scene_lock());
        scale_transition_state& t = scale_transition;
        if (!t.scale_change_running) return false;
        if (t.transition_progress >= 1) {
            t.scale_change_running = false;
            return true;
        }
        t.transition_progress =
            next_transition_progress(t.transition_progress, t.transition_duration, seconds);
        const double p = t.transition_progress;
        t.current_scale = std::exp((1 - p) * t.log_scale_from + p * t.log_scale_to);
        scale = t.current_scale;
    }
    set_scale_command(scale);
    return true;
}

void set_scale_command(double scale) {
    // Zooming out past the widest view stops there; a command file asking for more is refused.
    exec_command(COMMAND_SET_SCALE, std::min(scale, MAX_VIEW_SCALE));
}

void set_scale_handler(const double& scale) {
    if (!usable_scale(scale)) return;
    const double ratio = scale / current_scale();
    if (ratio > 1.001 || ratio < 0.999) {
        clear_scale_preset();
        // The object under the pointer is forgotten once the view moves.
        forget_pointed_object();
    }
    set_scale(scale);
}

void change_scale_handler(const double& scale) {
    start_scale_change(scale);
}

void cache_image_popup_switch() {
    const bool on = is_switch_on(SWITCH_IMAGE_POPUP);
    const std::lock_guard lock(scene_lock());
    for (scale_threshold& threshold : image_popup_thresholds) threshold.armed = on;
}

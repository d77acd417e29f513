#include "app/scale_control.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>

#include "app/shell_services.h"
#include "formats/locks.h"
#include "formats/modes.h"

scale_transition_state scale_transition;
scale_threshold image_popup_thresholds[2];

double scale_transition_duration(double from, double to) {
    return std::max(0.5, std::abs(std::log(to) - std::log(from)) / 4.6);
}

void start_scale_transition_to(double scale) {
    const double from = shell_calls.current_scale();
    // A scale from a command file or a peer: no logarithm of 0, a negative or a non-finite scale.
    if (!(scale > 0 && from > 0) || !std::isfinite(scale)) return;
    const std::lock_guard lock(scene_lock());
    scale_transition.start = std::log(from);
    scale_transition.end = std::log(scale);
    scale_transition.elapsed = 0;
    scale_transition.duration = scale_transition_duration(from, scale);
    scale_transition.current = std::exp(scale_transition.start);
    scale_transition.active = true;
}

void set_scale_exact(double scale) {
    const double ratio = scale / shell_calls.current_scale();
    if (ratio > 1.001 || ratio < 0.999) shell_calls.clear_scale_preset();
    shell_calls.set_scale(scale);
}

void scale_by(double factor) {
    shell_calls.set_scale_command(shell_calls.current_scale() * factor);
}

void target_and_fit(int object) {
    set_mode_if_valid(TARGET, object);
    const double distance = shell_calls.object_view_distance(mode_array[TARGET]);
    if (distance > shell_calls.current_scale()) shell_calls.set_scale_command(distance);
}

int threshold_crossed() {
    const double before = shell_calls.previous_scale(), now = shell_calls.current_scale();
    const std::lock_guard lock(scene_lock());
    for (int i = 0; i < int(std::size(image_popup_thresholds)); ++i) {
        const scale_threshold& t = image_popup_thresholds[i];
        if (t.armed && (before < t.scale) != (now < t.scale)) return i;
    }
    return -1;
}

void clear_threshold(int index) {
    if (index < 0 || index >= int(std::size(image_popup_thresholds))) return;
    const std::lock_guard lock(scene_lock());
    image_popup_thresholds[index].armed = false;
}

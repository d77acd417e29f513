#include "app/scale_control.h"

#include <iterator>
#include <mutex>

#include "app/shell_services.h"
#include "formats/locks.h"
#include "formats/modes.h"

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

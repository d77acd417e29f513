/*
 * Turns scale requests into set-scale commands or direct scale sets. It also finds armed pop-up
 * thresholds crossed between the previous and the current scale. Threshold reads and writes hold
 * the scene lock.
 */
#include "app/scale_control.h"

#include <iterator>
#include <mutex>

#include "formats/locks.h"
#include "formats/modes.h"
#include "scene/navigation.h"
#include "script/mode_check.h"
#include "script/view_params.h"

void set_scale_exact(double scale) {
    const double ratio = scale / current_scale();
    // Example: from 100 to 100.05 the ratio is 1.0005 and the preset stays; from 100 to 101 the
    // ratio is 1.01 and the preset is cleared.
    if (ratio > 1.001 || ratio < 0.999) clear_scale_preset();
    set_scale(scale);
}

void scale_by(double factor) {
    set_scale_command(current_scale() * factor);
}

void target_and_fit(int object) {
    set_mode_if_valid(TARGET, object);
    const double distance = object_view_distance(mode_array[TARGET]);
    if (distance > current_scale()) set_scale_command(distance);
}

int threshold_crossed() {
    const double before = previous_scale(), now = current_scale();
    const std::lock_guard lock(scene_lock());
    for (int i = 0; i < int(std::size(image_popup_thresholds)); ++i) {
        const scale_threshold& t = image_popup_thresholds[i];
        // Example: going from 5 to 15 crosses 10; going from 5 to exactly 10 counts as a crossing,
        // but going from 10 to 15 does not.
        if (t.armed && (before < t.scale) != (now < t.scale)) return i;
    }
    return -1;
}

void clear_threshold(int index) {
    if (index < 0 || index >= int(std::size(image_popup_thresholds))) return;
    const std::lock_guard lock(scene_lock());
    image_popup_thresholds[index].armed = false;
}

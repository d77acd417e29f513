/*
 * Small values the shell derives from the settings, the current scale and the clock.
 */
#include "app/view_state.h"

#include <mutex>

#include "core/julian_date.h"
#include "core/overlay_distances.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "scene/navigation.h"
#include "script/exec_calls.h"

float date_display_time = 0;

void set_date_display_time() {
    const std::lock_guard lock(scene_lock());
    // The display and fade durations are summed under the scene lock.
    date_display_time = global_settings.date.disp_duration + global_settings.date.fade_duration;
}

double screen_scale_factor() {
    // With ScreenW 1800 and a scale of 2: 1800 / 180 x 2000 / 2 = 10000.
    return double(global_settings.configuration.screen_w) / 180 * 2000 / current_scale();
}

float angle_fade(float angle) {
    const float threshold = float(global_settings.configuration.fade_angle_factor * FADE_ANGLE);
    if (angle >= threshold) return 1;
    const float ratio = angle / threshold;
    // The fourth power of the ratio: at half the threshold the fade is 0.5^4 = 0.0625.
    return (ratio * ratio) * (ratio * ratio);
}

void set_present_time() {
    if (current_machine_role() == machine_role::display_machine) return;
    exec_double_command(COMMAND_SET_TIME, current_jd_tt());
}

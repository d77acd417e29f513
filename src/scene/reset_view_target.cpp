#include "scene/reset_view_target.h"

#include <cmath>
#include <mutex>
#include <numbers>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_orientations.h"
#include "scene/head_reset.h"
#include "scene/navigation.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"

namespace {

// Half the head's turn must stay within this (degrees): tighter in space than under a wide sky.
float head_limit_degrees() {
    const std::lock_guard lock(scene_lock());
    return get_mode(MODE_MAIN) == MODE_MAIN_SPACE ? 1.0f : view_angle / 45;
}

// The cosine of half the head's turn; a head that cannot be normalised counts as unturned.
double head_half_turn_cosine() {
    const quaternion<double> head = get_head_orientation();
    const double norm = std::sqrt(head.norm2());
    return norm > 0 && std::isfinite(norm) ? std::abs(head.w) / norm : 1;
}

}  // namespace

void reset_view_target() {
    const double limit = head_limit_degrees() * std::numbers::pi / 180;
    if (std::cos(limit) > head_half_turn_cosine()) {
        return exec_command_no_param(global_settings.performance.enable_change_view_animation
                                         ? COMMAND_RESET_HEAD_ORIENTATION
                                         : COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE);
    }
    if (head_reset_running() || get_mode(VIEW_TARGET_MODE) == 0) return;
    if (get_mode(MODE_MAIN) == MODE_MAIN_PLANETARIUM) {
        exec_mode_option(VIEW_TARGET_MODE, 0);
        exec_mode_option(VIEW_TARGET, get_mode(TARGET));
    }
    // As a command, so that display machines leave the view-target mode too.
    if (get_mode(VIEW_TARGET_MODE) != 0) exec_mode_option(VIEW_TARGET_MODE, 0);
}

/*
 * Animates the head orientation back to the identity: start_head_reset stores the normalised
 * current orientation and a duration proportional to its angle, each step_head_reset adds dt /
 * duration to progress, slerps and writes the result with its archived command, and the tick after
 * progress reaches 1 writes the identity and stops.
 */
#include "scene/head_reset.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "scene/camera_orientations.h"
#include "script/exec_calls.h"
#include "script/selection.h"
#include "script/view_params.h"

head_reset_state head_reset;

namespace {

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

// A quaternion that cannot be normalised counts as no rotation.
quaternion<double> normalised(const quaternion<double>& q) {
    const double norm = std::sqrt(q.norm2());
    if (!(norm > 0) || !std::isfinite(norm)) return {};
    return {q.w / norm, q.x / norm, q.y / norm, q.z / norm};
}

// The angle of the rotation a unit quaternion makes, in degrees.
double rotation_angle_degrees(const quaternion<double>& q) {
    // abs(w) gives q and -q the same angle and min keeps acos in range; w = cos 15 degrees gives
    // 30.
    return 2 * std::acos(std::min(1.0, std::abs(q.w))) * DEGREES_PER_RADIAN;
}

float reset_duration(double angle) {
    // With speed, speed_factor and the animation speed all 1, a 30-degree turn lasts 30 * 0.3 / 30
    // = 0.3 s.
    const auto& performance = global_settings.performance;
    return float(angle * 0.3 / 30 /
                 (performance.speed * speed_factor * performance.change_view_animation_speed));
}

void write_head_orientation(const quaternion<double>& q) {
    set_head_orientation(q);
    archive_quaternion_command(COMMAND_SET_HEAD_ORIENTATION, q);
    update_selection_flags();
}

void end_head_reset() {
    head_reset.running = false;
    head_reset.progress = 1;
    write_head_orientation(head_reset.end);
}

}  // namespace

void start_head_reset() {
    // get_head_orientation and write_head_orientation take the scene lock again while it is held
    // here, which relies on that lock being recursive.
    const std::lock_guard lock(scene_lock());
    if (head_reset.running) return;
    head_reset.start = normalised(get_head_orientation());
    head_reset.end = {};
    head_reset.duration = reset_duration(rotation_angle_degrees(head_reset.start));
    head_reset.progress = 0;
    head_reset.running = true;
    if (!(head_reset.duration > 0) || !std::isfinite(head_reset.duration)) end_head_reset();
}

bool head_reset_running() {
    const std::lock_guard lock(scene_lock());
    return head_reset.running;
}

void step_head_reset(float dt) {
    const std::lock_guard lock(scene_lock());
    if (!head_reset.running) return;
    if (head_reset.progress >= 1) return end_head_reset();
    head_reset.progress = std::min(1.0f, head_reset.progress + dt / head_reset.duration);
    write_head_orientation(slerp(head_reset.start, head_reset.end, double(head_reset.progress)));
}

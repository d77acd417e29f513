/*
 * Advances what moves on the timer tick. Each inertia record steps toward its stick rate over the
 * tick's periods, and the combined turn, zoom or planetarium direction is issued as one command
 * per tick. Zoom steps also disarm the image-popup scale marks they cross. gamepad_navigate then
 * runs the other timer animations and reports whether anything moved.
 */
#include "ui/navigation_step.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/timer.h"
#include "scene/camera_orientations.h"
#include "scene/head_reset.h"
#include "scene/navigation.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "scene/target_change.h"
#include "script/command.h"
#include "script/selection.h"
#include "solar/view_target_change.h"
#include "ui/cursor_hiding.h"
#include "ui/inertia.h"
#include "ui/timer_animations.h"
#include "ui/timer_tick.h"

namespace {

quaternion<double> widened(const quaternion<float>& q) {
    return {double(q.w), double(q.x), double(q.y), double(q.z)};
}

// The rotation a spin makes over the running tick, period by period; false when it turned 1e-8 rad or
// less in every period.
bool spin_over_tick(spin_inertia& spin, const vector3<float>& target, quaternion<double>& turn) {
    bool turned = false;
    for_each_period([&](float dt) {
        if (!(spin.step(dt, target) > 1e-8f)) return;
        // Period rotations compose in order by right multiplication; periods that barely turned
        // are left out of the product.
        turn = turned ? turn * widened(spin.step_rotation) : widened(spin.step_rotation);
        turned = true;
    });
    return turned;
}

bool step_head_spin() {
    const std::lock_guard lock(scene_lock());
    quaternion<double> turn;
    if (!spin_over_tick(head_spin_inertia, head_spin_rate(), turn)) return false;
    exec_command(COMMAND_SET_HEAD_ORIENTATION, get_head_orientation() * turn);
    update_selection_flags();
    return true;
}

bool step_observer_spin() {
    const std::lock_guard lock(scene_lock());
    quaternion<double> turn;
    if (!spin_over_tick(observer_spin_inertia, observer_spin_rate(), turn)) return false;
    exec_command(COMMAND_SET_ORIENTATION, get_scene_camera().orientation * turn);
    update_selection_flags();
    return true;
}

bool step_zoom_lever(lever_inertia& lever, float target) {
    const std::lock_guard lock(scene_lock());
    std::vector<float> steps;
    for_each_period([&](float dt) {
        // Only periods in which the lever acted add a step, and all of them go to zoom_steps
        // together, so the scale is issued once.
        if (step_lever(lever, target, dt)) steps.push_back(lever.step);
    });
    if (steps.empty()) return false;
    zoom_steps(steps);
    return true;
}

// One turn of 360 degrees at most: the step is small.
float wrapped_azimuth(float degrees) {
    // E.g. 361 gives 1 and -2 gives 358; 360 itself stays.
    if (degrees > 360) return degrees - 360;
    if (degrees < 0) return degrees + 360;
    return degrees;
}

bool step_planetarium_direction() {
    if (get_mode(VIEW_TARGET_MODE) != 0) return false;
    const std::lock_guard lock(scene_lock());
    float azimuth = planetarium_azimuth, altitude = planetarium_latitude;
    bool acts = false;
    for_each_period([&](float dt) {
        const bool azimuth_acts = step_lever(plnt_azimuth_lever, stick_rates.plnt_azimuth, dt);
        const bool altitude_acts = step_lever(plnt_altitude_lever, stick_rates.plnt_altitude, dt);
        // Both levers step in every period, and the direction moves when either of them acts.
        if (!azimuth_acts && !altitude_acts) return;
        azimuth = wrapped_azimuth(azimuth + plnt_azimuth_lever.step);
        // Azimuth and altitude add up locally over the tick and are issued once, with the altitude
        // held to 0..90.
        altitude = std::clamp(altitude + plnt_altitude_lever.step, 0.0f, 90.0f);
        acts = true;
    });
    if (!acts) return false;
    exec_command(COMMAND_SET_PLANETARIUM_AZIMUTH, azimuth);
    exec_command(COMMAND_SET_PLANETARIUM_LATITUDE, altitude);
    return true;
}

bool step_inertia() {
    // Every step runs, because |= does not short-circuit.
    bool moved = step_head_spin();
    if (get_mode(MODE_MAIN) == MODE_MAIN_SPACE) {
        moved |= step_observer_spin();
        moved |= step_zoom_lever(space_zoom_lever, stick_rates.observer_zoom);
    } else {
        moved |= step_planetarium_direction();
        moved |= step_zoom_lever(plnt_zoom_lever, stick_rates.plnt_zoom);
    }
    return moved;
}

bool step_head_reset_if_running(float dt) {
    if (!head_reset_running()) return false;
    step_head_reset(dt);
    return true;
}

void zoom_space(std::span<const float> steps) {
    const std::lock_guard lock(scene_lock());
    double scale = current_scale();
    for (const float s : steps) {
        const double b = std::abs(double(s)) + 1;
        const double before = scale;
        // E.g. s = 0.25 turns a scale of 10 into 8, and s = -0.25 turns it into 12.5.
        scale = s > 0 ? scale / b : scale * b;
        // Checked per step, so a mark crossed partway through the tick is used up even if the
        // scale ends on its first side.
        disarm_crossed_scale_mark(before, scale);
    }
    set_scale_command(scale);
}

void zoom_planetarium(std::span<const float> steps) {
    const std::lock_guard lock(scene_lock());
    const float widest = get_mode(MODE_DISPMODE) == MODE_DISPLAY_DOME_MASTER ? 55 : 180;
    float angle = view_angle;
    bool changed = false;
    for (const float s : steps) {
        const float b = std::abs(s) + 1;
        const float next = s > 0 ? angle / b : angle * b;
        // A step that would leave 0.01..widest is skipped, but later steps of the tick still
        // apply.
        if (!(next >= 0.01f && next <= widest)) continue;
        angle = next;
        changed = true;
    }
    if (changed) exec_command(COMMAND_SET_PLANETARIUM_ANGLE, angle);
}

}  // namespace

void disarm_crossed_scale_mark(double before, double after) {
    for (scale_threshold& mark : image_popup_thresholds) {
        // Crossed means before and after lie on opposite sides; e.g. 5 to 3 crosses a mark at 4.
        // At most one mark is disarmed per call.
        if (mark.armed && (before < mark.scale) != (after < mark.scale)) {
            mark.armed = false;
            return;
        }
    }
}

float tick_seconds() {
    return float(tick_ms()) / 1000;
}

void zoom_step(float s) {
    zoom_steps({&s, 1});
}

void zoom_steps(std::span<const float> steps) {
    mark_input_active();
    if (get_mode(MODE_MAIN) == MODE_MAIN_SPACE) return zoom_space(steps);
    zoom_planetarium(steps);
}

void stop_head_spin() {
    set_spin_velocity(head_spin_inertia, {});
}

bool gamepad_navigate() {
    const float dt = tick_seconds();
    // Float seconds go to the per-frame steps and double seconds to the target, view-target and
    // transition advances.
    const double seconds = tick_ms() / 1000.0;
    bool moved = step_inertia();
    moved |= step_menu_transition(dt);
    moved |= step_movie_fade(dt);
    moved |= step_realtime_clock(tick_count_ms());
    moved |= advance_target_change(seconds);
    moved |= advance_view_target_change(seconds);
    moved |= step_head_reset_if_running(dt);
    moved |= advance_transition(seconds);
    // The cursor hide runs every tick but never counts as motion.
    step_cursor_hide(dt);
    moved |= step_date_fade(dt);
    return moved;
}

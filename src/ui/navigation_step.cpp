#include "ui/navigation_step.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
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

bool step_head_spin(float dt) {
    const std::lock_guard lock(scene_lock());
    if (!(head_spin_inertia.step(dt, head_spin_rate()) > 1e-8f)) return false;
    const quaternion<double> head = get_head_orientation() * widened(head_spin_inertia.step_rotation);
    exec_command(COMMAND_SET_HEAD_ORIENTATION, head);
    update_selection_flags();
    return true;
}

bool step_observer_spin(float dt) {
    const std::lock_guard lock(scene_lock());
    if (!(observer_spin_inertia.step(dt, observer_spin_rate()) > 1e-8f)) return false;
    const quaternion<double> q =
        get_scene_camera().orientation * widened(observer_spin_inertia.step_rotation);
    exec_command(COMMAND_SET_ORIENTATION, q);
    update_selection_flags();
    return true;
}

bool step_zoom_lever(lever_inertia& lever, float target, float dt) {
    const std::lock_guard lock(scene_lock());
    if (!step_lever(lever, target, dt)) return false;
    zoom_step(lever.step);
    return true;
}

// One turn of 360 degrees at most: the step is small.
float wrapped_azimuth(float degrees) {
    if (degrees > 360) return degrees - 360;
    if (degrees < 0) return degrees + 360;
    return degrees;
}

bool step_planetarium_direction(float dt) {
    if (get_mode(VIEW_TARGET_MODE) != 0) return false;
    const std::lock_guard lock(scene_lock());
    const bool azimuth_acts = step_lever(plnt_azimuth_lever, stick_rates.plnt_azimuth, dt);
    const bool altitude_acts = step_lever(plnt_altitude_lever, stick_rates.plnt_altitude, dt);
    if (!azimuth_acts && !altitude_acts) return false;
    const float azimuth = wrapped_azimuth(planetarium_azimuth + plnt_azimuth_lever.step);
    const float altitude = std::clamp(planetarium_latitude + plnt_altitude_lever.step, 0.0f, 90.0f);
    exec_command(COMMAND_SET_PLANETARIUM_AZIMUTH, azimuth);
    exec_command(COMMAND_SET_PLANETARIUM_LATITUDE, altitude);
    return true;
}

bool step_inertia(float dt) {
    bool moved = step_head_spin(dt);
    if (get_mode(MODE_MAIN) == MODE_MAIN_SPACE) {
        moved |= step_observer_spin(dt);
        moved |= step_zoom_lever(space_zoom_lever, stick_rates.observer_zoom, dt);
    } else {
        moved |= step_planetarium_direction(dt);
        moved |= step_zoom_lever(plnt_zoom_lever, stick_rates.plnt_zoom, dt);
    }
    return moved;
}

bool step_head_reset_if_running() {
    if (!head_reset_running()) return false;
    step_head_reset();
    return true;
}

void zoom_space(float s) {
    const std::lock_guard lock(scene_lock());
    const double b = std::abs(double(s)) + 1;
    const double before = current_scale();
    const double after = s > 0 ? before / b : before * b;
    set_scale_command(after);
    disarm_crossed_scale_mark(before, after);
}

void zoom_planetarium(float s) {
    const std::lock_guard lock(scene_lock());
    const float b = std::abs(s) + 1;
    const float angle = s > 0 ? view_angle / b : view_angle * b;
    const float widest = get_mode(MODE_DISPMODE) == MODE_DISPLAY_DOME_MASTER ? 55 : 180;
    if (angle >= 0.01f && angle <= widest) exec_command(COMMAND_SET_PLANETARIUM_ANGLE, angle);
}

}  // namespace

void disarm_crossed_scale_mark(double before, double after) {
    for (scale_threshold& mark : image_popup_thresholds) {
        if (mark.armed && (before < mark.scale) != (after < mark.scale)) {
            mark.armed = false;
            return;
        }
    }
}

float tick_seconds() {
    return float(global_settings.joystick.timer_interval) / 1000;
}

void zoom_step(float s) {
    mark_input_active();
    if (get_mode(MODE_MAIN) == MODE_MAIN_SPACE) return zoom_space(s);
    zoom_planetarium(s);
}

void stop_head_spin() {
    set_spin_velocity(head_spin_inertia, {});
}

bool gamepad_navigate() {
    const float dt = tick_seconds();
    bool moved = step_inertia(dt);
    moved |= step_menu_transition(dt);
    moved |= step_movie_fade(dt);
    moved |= step_realtime_clock(tick_count_ms());
    for (bool (*step)() : {advance_target_change, advance_view_target_change, step_head_reset_if_running,
                           advance_transition}) {
        moved |= step();
    }
    step_cursor_hide(dt);
    moved |= step_date_fade(dt);
    return moved;
}

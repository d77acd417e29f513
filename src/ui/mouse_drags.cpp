/*
 * Runs left and right button drags. A press records its starting state in left_drag_record or
 * right_drag_record, and each move sets the view from that press state. The release hands the last
 * measured velocity to an inertia lever or spin. Velocities are the change since the previous move
 * over its time, and they are dropped when the release comes more than COAST_LIMIT_MS after the
 * last move. A press takes the mouse capture and the matching release gives it back.
 */
#include "ui/mouse_drags.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "display/window_buttons.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/gl_context_setup.h"
#include "platform/keycodes.h"
#include "scene/camera_orientations.h"
#include "scene/navigation.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "script/exec_calls.h"
#include "script/object_table.h"
#include "script/platform_calls.h"
#include "script/selection.h"
#include "script/view_params.h"
#include "ui/gamepad_handlers.h"
#include "ui/inertia.h"
#include "ui/menu_bar.h"
#include "ui/mouse.h"
#include "ui/navigation_step.h"
#include "ui/timer_tick.h"
#include "ui/trackball.h"

// Shared by each button's press, move and release handlers; dragging marks a press that is still
// held.
left_drag_state left_drag_record;
right_drag_state right_drag_record;

namespace {

// Floors a move's time at 1 ms, so two events with the same timestamp do not divide a velocity by
// zero.
constexpr float MIN_DT = 0.001f;
constexpr float PLNT_DRAG_RATE = 0.05f;
constexpr float RIGHT_DRAG_RATE = 0.001f;
constexpr float WHEEL_SPEED = 14;
constexpr float PLANETARIUM_WHEEL_SHARE = 0.7f;
constexpr float MIN_VIEW_ANGLE = 0.01f, MAX_VIEW_ANGLE = 180;

bool space_view() {
    return get_mode(MODE_MAIN) == MODE_MAIN_SPACE;
}

// The planetarium's own drags need a planet to stand on; any other target drags the trackball.
bool standing_on_planet() {
    return !space_view() && current_target_object().kind == OBJECT_PLANET;
}

// Unsigned subtraction stays right across a wrap of the millisecond counter; e.g. 990 to 1000
// gives 0.01 s, and equal times give 0.001.
float seconds_since(uint32_t then_ms, uint32_t now_ms) {
    return std::max(MIN_DT, (now_ms - then_ms) / 1000.0f);
}

bool coasts(uint32_t last_move_ms) {
    return platform_calls.input_time_ms() - last_move_ms <= COAST_LIMIT_MS;
}

quaternion<double> widened(const quaternion<float>& q) {
    return {q.w, q.x, q.y, q.z};
}

void release_capture() {
    platform_calls.capture_mouse(false);
}

void start_view_drag(int x, int y, bool head) {
    left_drag_state& s = left_drag_record;
    s.view_drag = true;
    // Ctrl wins over the planetarium: a head drag stays a trackball drag even when standing on a
    // planet.
    s.kind = head                   ? left_drag_kind::head
             : standing_on_planet() ? left_drag_kind::planetarium
                                    : left_drag_kind::observer;
    if (s.kind == left_drag_kind::planetarium) {
        const std::lock_guard lock(scene_lock());
        s.press_x = x;
        s.press_y = y;
        s.press_azimuth = planetarium_azimuth;
        s.press_altitude = planetarium_latitude;
        s.previous_da = s.previous_db = 0;
        s.azimuth_velocity = s.altitude_velocity = 0;
    } else {
        // Trackball drags turn from the orientation at the press, so each move sets an absolute
        // orientation instead of adding to the last one.
        s.press_orientation = head ? get_head_orientation() : get_scene_camera().orientation;
        const vector2<float> n = trackball_normalised_point(trackball, x, y);
        trackball.start_point = trackball_surface_point(trackball, n.x, n.y);
    }
    // Cleared so that the first move's velocity is measured from the press.
    s.previous_rotation = {};
    s.angular_velocity = {};
}

// The head drag in the planetarium turns by the view angle; the view drag in space slows down as the
// target fills the view.
float trackball_angle_scale(left_drag_kind kind) {
    // E.g. a head drag in the planetarium at a 90 degree view angle turns twice as far as at 45.
    if (kind == left_drag_kind::head) return space_view() ? 1.0f : view_angle / 45;
    return space_view() ? apparent_size_factor() : 1.0f;
}

void trackball_drag(int x, int y, float dt) {
    left_drag_state& s = left_drag_record;
    const quaternion<float> r = trackball_rotate(trackball, x, y, trackball_angle_scale(s.kind));
    const quaternion<double> turned = s.press_orientation * widened(r);
    {
        const std::lock_guard lock(scene_lock());
        if (s.kind == left_drag_kind::head) {
            set_head_orientation(turned);
            archive_quaternion_command(COMMAND_SET_HEAD_ORIENTATION, turned);
        } else {
            set_observer_orientation(turned);
            archive_quaternion_command(COMMAND_SET_ORIENTATION, turned);
        }
    }
    update_selection_flags();
    // The velocity comes from the rotation between the previous move and this one (previous
    // inverse times current), not from the press.
    s.angular_velocity = rotation_rate(s.previous_rotation.inverse() * r, dt);
    s.previous_rotation = r;
}

void planetarium_drag(int x, int y, float dt) {
    left_drag_state& s = left_drag_record;
    // While a view-target mode runs, the drag changes nothing and keeps its old velocities.
    if (get_mode(VIEW_TARGET_MODE) != 0) return;
    // d holds the total degrees since the press, so the velocity is its change since the previous
    // move over dt.
    const vector2<float> d = plnt_drag_turn(x - s.press_x, y - s.press_y, s.press_azimuth, s.press_altitude);
    s.azimuth_velocity = (d.x - s.previous_da) / dt;
    s.altitude_velocity = (d.y - s.previous_db) / dt;
    s.previous_da = d.x;
    s.previous_db = d.y;
}

void hand_off_left_drag() {
    left_drag_state& s = left_drag_record;
    // A pause before the release stops the view: all velocities are zeroed before they are handed
    // over.
    if (!coasts(s.last_move_ms)) {
        s.angular_velocity = {};
        s.azimuth_velocity = s.altitude_velocity = 0;
    }
    if (s.kind == left_drag_kind::planetarium) {
        if (get_mode(VIEW_TARGET_MODE) != 0) return;
        set_lever_velocity(plnt_azimuth_lever, s.azimuth_velocity);
        set_lever_velocity(plnt_altitude_lever, s.altitude_velocity);
    } else {
        set_spin_velocity(s.kind == left_drag_kind::head ? head_spin_inertia : observer_spin_inertia,
                          s.angular_velocity);
    }
}

}  // namespace

void on_left_button_down(int x, int y, int, int key_flags) {
    y = mouse_y_below_strip(y);
    const bool changed = update_current_button_hover(x, y, true);
    const window_hit hit = mouse_hit(x, y);
    // A press outside every window takes no capture and starts no drag.
    if (!hit.window) {
        if (changed) mouse_repaint();
        return;
    }
    platform_calls.capture_mouse(true);
    left_drag_state& s = left_drag_record;
    // Ctrl at the press picks a head drag and mirrors the trackball for the whole drag.
    s.head_drag = trackball.mirror = (key_flags & mk_control) != 0;
    const int height = mouse_draw_window().height;
    const int_rect& p = hit.window->pixel;
    // The window's pixel rectangle is y up, so height minus each edge gives trackball edges y down
    // from the top, as the mouse's are; e.g. height 600 and edges 0..300 give 300..600.
    set_trackball_rect(trackball, p.x0, height - p.y1, p.x1, height - p.y0);
    if (hit.button) {
        s.view_drag = false;
        // A press on a window button holds it until the release; later moves only refresh the
        // hover.
        held_window_button = hit.button->kind;
    } else {
        start_view_drag(x, y, s.head_drag);
    }
    s.last_move_ms = platform_calls.input_time_ms();
    s.dragging = true;
    if (changed) mouse_repaint();
}

void left_drag(int x, int y) {
    const bool changed = update_current_button_hover(x, y, false);
    left_drag_state& s = left_drag_record;
    if (!s.dragging || !s.view_drag) {
        if (changed) mouse_repaint();
        return;
    }
    const uint32_t now = platform_calls.input_time_ms();
    const float dt = seconds_since(s.last_move_ms, now);
    if (s.kind == left_drag_kind::planetarium)
        planetarium_drag(x, y, dt);
    else
        trackball_drag(x, y, dt);
    mark_input_active();
    s.last_move_ms = now;
    mouse_repaint();
}

void on_left_button_up(int x, int y, int, int) {
    y = mouse_y_below_strip(y);
    const bool changed = update_current_button_hover(x, y, false);
    left_drag_state& s = left_drag_record;
    if (!s.dragging) {
        if (changed) mouse_repaint();
        return;
    }
    held_window_button = 0;
    if (s.view_drag) hand_off_left_drag();
    release_capture();
    s.head_drag = trackball.mirror = false;
    s.dragging = false;
    mouse_repaint();
}

vector2<float> plnt_drag_turn(int dx, int dy, float azimuth, float altitude) {
    const kvl_draw_window& window = mouse_draw_window();
    // Degrees per pixel scale with the window's shorter side and the view angle: a 1000 x 800
    // window at 90 degrees gives s = 1.6, and dx = 100 gives da = -8. Dragging right lowers the
    // azimuth and dragging down raises the altitude.
    const float s = std::min(window.width, window.height) * 0.001f * view_angle / 45;
    const float da = -PLNT_DRAG_RATE * s * dx;
    const float db = PLNT_DRAG_RATE * s * dy;
    float a = azimuth + da;
    // E.g. an azimuth of 5 with da = -8 gives -3, stored as 357.
    if (a < 0) a += 360;
    if (a >= 360) a -= 360;
    exec_float_command(COMMAND_SET_PLANETARIUM_AZIMUTH, a);
    exec_float_command(COMMAND_SET_PLANETARIUM_LATITUDE, std::clamp(altitude + db, 0.0f, 90.0f));
    return {da, db};
}

void on_right_button_down(int x, int y, int, int) {
    y = mouse_y_below_strip(y);
    update_current_button_hover(x, y, false);
    const window_hit hit = mouse_hit(x, y);
    if (!hit.window) return;
    if (hit.button) {
        const window_handle window = main_window.load();
        const int kind = hit.button->kind;
        // Time buttons open the time menu and other buttons open the scale menu; adding the bar
        // height back gives client coordinates.
        if (kind == BUTTON_TIME_BACK || kind == BUTTON_TIME_FORWARD)
            open_time_popup_menu(window, x, y + menu_bar_height());
        else
            open_scale_popup_menu(window, x, y + menu_bar_height());
        return;
    }
    right_drag_state& s = right_drag_record;
    s.press_scale = float(current_scale());
    s.press_view_angle = view_angle;
    s.press_x = x;
    s.press_y = y;
    platform_calls.capture_mouse(true);
    s.previous_d = 0;
    s.velocity = 0;
    s.last_move_ms = platform_calls.input_time_ms();
    s.dragging = true;
}

void right_drag(int, int y) {
    right_drag_state& s = right_drag_record;
    if (!s.dragging) return;
    // Only vertical motion counts, at 0.001 per pixel from the press; e.g. 200 pixels down give d
    // = 0.2.
    float d = (y - s.press_y) * RIGHT_DRAG_RATE;
    if (global_settings.mouse.zoom_reverse) d = -d;
    drag_scale(d, s.press_scale, s.press_view_angle);
    const uint32_t now = platform_calls.input_time_ms();
    s.velocity = (d - s.previous_d) / seconds_since(s.last_move_ms, now);
    s.previous_d = d;
    s.last_move_ms = now;
    mouse_repaint();
}

void drag_scale(float d, float s0, float a0) {
    mark_input_active();
    // d > 0 divides by |d| + 1 and d < 0 multiplies by it; e.g. s0 = 10 with d = 0.2 gives 8.33,
    // and d = -0.2 gives 12.
    const float b = std::abs(d) + 1;
    // Space, or a target that is not a planet, zooms the scale; the planetarium on a planet
    // changes the view angle.
    if (space_view() || current_target_object().kind != OBJECT_PLANET) {
        const std::lock_guard lock(scene_lock());
        const double before = current_scale();
        const double after = d > 0 ? double(s0) / b : double(s0) * b;
        set_scale_command(after);
        disarm_crossed_scale_mark(before, after);
        return;
    }
    const float angle = d > 0 ? a0 / b : a0 * b;
    // An angle outside the limits is not applied and the previous angle stays; e.g. a0 = 150 and d
    // = -0.3 give 195, which is dropped.
    if (angle >= MIN_VIEW_ANGLE && angle <= MAX_VIEW_ANGLE)
        exec_float_command(COMMAND_SET_PLANETARIUM_ANGLE, angle);
}

void on_right_button_up(int x, int y, int, int) {
    y = mouse_y_below_strip(y);
    update_current_button_hover(x, y, false);
    right_drag_state& s = right_drag_record;
    if (s.dragging) {
        release_capture();
        s.dragging = false;
        if (!coasts(s.last_move_ms)) s.velocity = 0;
        // The main mode's zoom lever takes the drag's velocity, which is zero after a pause.
        set_lever_velocity(space_view() ? space_zoom_lever : plnt_zoom_lever, s.velocity);
    }
    mouse_repaint();
}

void wheel_zoom(int delta) {
    if (delta == 0) return;
    // Only the sign of delta counts: every notch pushes with the same speed.
    float v = global_settings.performance.speed * speed_factor * WHEEL_SPEED;
    if (delta < 0) v = -v;
    lever_inertia& lever = space_view() ? space_zoom_lever : plnt_zoom_lever;
    float friction = 0;
    {
        const std::lock_guard lock(scene_lock());
        friction = lever.friction;
    }
    // A friction that is zero, negative or NaN leaves the lever alone, since the velocity is
    // divided by it.
    if (!(friction > 0)) return;
    set_lever_velocity(lever, (space_view() ? v : PLANETARIUM_WHEEL_SHARE * v) / friction);
}

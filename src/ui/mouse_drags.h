#pragma once
// Drags with the mouse buttons. A left drag turns the view with the trackball (with Ctrl the head),
// or in the planetarium with a planet as target turns the view in azimuth and altitude; a right drag
// zooms, or in the planetarium changes the view angle. A press on a window button holds that button
// until the release. At a quick release the drag's last velocity goes to the navigation's inertia, so
// the view coasts. Coordinates: client pixels, y down from the top of the draw window (below the menu
// bar's strip). Main thread.
#include <cstdint>

#include "core/quaternion.h"
#include "core/vector.h"

// A release that follows the last move by more than this stops the view.
constexpr uint32_t COAST_LIMIT_MS = 10;

enum class left_drag_kind { observer, head, planetarium };

struct left_drag_state {
    bool dragging = false;
    bool view_drag = false;  // the press was not on a window button
    bool head_drag = false;  // Ctrl was held at the press
    left_drag_kind kind = left_drag_kind::observer;
    quaternion<double> press_orientation;
    quaternion<float> previous_rotation;
    vector3<float> angular_velocity;  // half the turned angle per second, about the axis
    uint32_t last_move_ms = 0;
    int press_x = 0, press_y = 0;
    float press_azimuth = 0, press_altitude = 0;  // degrees
    float previous_da = 0, previous_db = 0;
    float azimuth_velocity = 0, altitude_velocity = 0;  // degrees per second
};

struct right_drag_state {
    bool dragging = false;
    float press_scale = 0;  // single precision: the drag's steps start from the rounded value
    float press_view_angle = 0;
    int press_x = 0, press_y = 0;
    float previous_d = 0;
    float velocity = 0;  // per second
    uint32_t last_move_ms = 0;
};

extern left_drag_state left_drag_record;
extern right_drag_state right_drag_record;

void left_drag(int x, int y);
void right_drag(int x, int y);
// Sets the planetarium azimuth (wrapped into 0..360) and altitude (0..90) for a drag of (dx, dy)
// pixels from the press values; returns the turned degrees (da, db).
vector2<float> plnt_drag_turn(int dx, int dy, float azimuth, float altitude);
// A right drag of d: the scale from s0 (an armed scale mark it passes is used up), or in the
// planetarium the view angle from a0 (kept within 0.01..180 degrees).
void drag_scale(float d, float s0, float a0);
// A wheel notch pushes the zoom lever of the main mode.
void wheel_zoom(int delta);

void on_left_button_down(int x, int y, int up, int key_flags);
void on_left_button_up(int x, int y, int up, int key_flags);
void on_right_button_down(int x, int y, int up, int key_flags);
void on_right_button_up(int x, int y, int up, int key_flags);

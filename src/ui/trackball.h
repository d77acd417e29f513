#pragma once
// The virtual trackball of a left drag: a point of the window lies on a sphere near the centre of the
// ball's rectangle and on a hyperbolic sheet outside it, so that the rotation from the press point to
// the pointer is smooth everywhere. Rotations are quaternions, w first. Main thread.
#include "core/quaternion.h"
#include "core/vector.h"

struct trackball_record {
    // The rectangle in client pixels, y down.
    int left = 0, top = 0, right = 0, bottom = 0;
    int width = 0, height = 0;
    int cx = 0, cy = 0;
    float radius = 0.8f;
    float gain = 1.0f;
    vector3<float> start_point;  // the surface point of the press
    bool mirror = false;         // x and y negated: a head drag turns the other way
};

extern trackball_record trackball;

void set_trackball_rect(trackball_record& ball, int left, int top, int right, int bottom);
// A client point as -1..1 over the rectangle, y up.
vector2<float> trackball_normalised_point(const trackball_record& ball, int x, int y);
vector3<float> trackball_surface_point(const trackball_record& ball, float nx, float ny);
// The rotation from the press point to (x, y); the identity when they coincide.
quaternion<float> trackball_drag_rotation(const trackball_record& ball, int x, int y);
// The inverse of the drag rotation with its angle multiplied by angle_scale: what turns the view so
// that the scene follows the pointer.
quaternion<float> trackball_rotate(const trackball_record& ball, int x, int y, float angle_scale);
// The angular velocity (radians per second about the axis) of the rotation `step` taken over dt
// seconds, as half its turned angle per second.
vector3<float> rotation_rate(const quaternion<float>& step, float dt);

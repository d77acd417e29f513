/*
 * Maps window points onto the virtual trackball and turns drags into quaternions.
 * set_trackball_rect stores the rectangle with its size and centre, which
 * trackball_normalised_point uses to scale pixels to −1..1. trackball_surface_point lifts that
 * point to the surface, and trackball_drag_rotation measures from start_point, which must hold the
 * press's surface point. rotation_rate turns one step into an angular velocity.
 */
#include "ui/trackball.h"

#include <algorithm>
#include <cmath>

trackball_record trackball;

namespace {

constexpr float MIN_AXIS = 1e-10f;

vector3<float> vector_part(const quaternion<float>& q) {
    return {q.x, q.y, q.z};
}

}  // namespace

void set_trackball_rect(trackball_record& ball, int left, int top, int right, int bottom) {
    ball.left = left;
    ball.top = top;
    ball.right = right;
    ball.bottom = bottom;
    ball.width = right - left;
    ball.height = bottom - top;
    ball.cx = (left + right) / 2;
    ball.cy = (top + bottom) / 2;
}

vector2<float> trackball_normalised_point(const trackball_record& ball, int x, int y) {
    const float half_w = ball.width / 2.0f, half_h = ball.height / 2.0f;
    // A zero-size rectangle gives 0 instead of dividing by zero.
    return {half_w > 0 ? (x - ball.cx) / half_w : 0.0f, half_h > 0 ? -(y - ball.cy) / half_h : 0.0f};
}

vector3<float> trackball_surface_point(const trackball_record& ball, float nx, float ny) {
    if (ball.mirror) {
        nx = -nx;
        ny = -ny;
    }
    const float d = std::sqrt(nx * nx + ny * ny);
    // 0.70710677 is 1/√2. At d = r/√2 the sphere and the sheet e²/d both give z = r/√2, so the
    // surface is continuous. Near the centre the sphere branch is used, so d = 0 never divides.
    const float e = ball.radius * 0.70710677f;
    const float z = e > d ? std::sqrt(ball.radius * ball.radius - d * d) : e * e / d;
    return {nx, ny, z};
}

quaternion<float> trackball_drag_rotation(const trackball_record& ball, int x, int y) {
    const vector2<float> n = trackball_normalised_point(ball, x, y);
    const vector3<float> p1 = trackball_surface_point(ball, n.x, n.y);
    const vector3<float> axis = cross(ball.start_point, p1);
    const float length = axis.norm();
    if (length < MIN_AXIS) return {};
    // h is the quaternion's half angle: a chord of 0.4 on radius 0.8 with gain 1 gives h = 0.125.
    const float h = (p1 - ball.start_point).norm() / (2 * ball.radius) * ball.gain * 0.5f;
    const vector3<float> v = axis * (std::sin(h) / length);
    return {std::cos(h), v.x, v.y, v.z};
}

quaternion<float> trackball_rotate(const trackball_record& ball, int x, int y, float angle_scale) {
    quaternion<float> q = trackball_drag_rotation(ball, x, y);
    const float length = vector_part(q).norm();
    if (length < MIN_AXIS) return {};
    // Flipping to w ≥ 0 picks the shorter of the two equal rotations.
    if (q.w < 0) q = {-q.w, -q.x, -q.y, -q.z};
    // acos is guarded against w rounding to 1 or above.
    const float g = (q.w >= 1 ? 0.0f : std::acos(q.w)) * angle_scale;
    // The negated angle inverts the rotation; the axis is normalised by length before sin scales
    // it.
    const vector3<float> v = vector_part(q) * (std::sin(-g) / length);
    return {std::cos(-g), v.x, v.y, v.z};
}

vector3<float> rotation_rate(const quaternion<float>& step, float dt) {
    const vector3<float> v = vector_part(step);
    const float length = v.norm();
    if (length < MIN_AXIS || !(dt > 0)) return {};
    // The clamp keeps acos in its domain when w strays past ±1 by rounding.
    return v * (std::acos(std::clamp(step.w, -1.0f, 1.0f)) / dt / length);
}

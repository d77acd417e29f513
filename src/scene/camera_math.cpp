/*
 * Quaternion helpers for the camera: setting an orientation together with its derived axes,
 * converting rotation matrices to quaternions, and interpolating between orientations with
 * optional extra whole turns. The orientation and its axes are written together, so they stay
 * consistent.
 */
#include "scene/camera_math.h"

#include <cmath>
#include <numbers>

void set_observer_orientation(camera_state& camera, const quaternion<double>& q) {
    const double n = std::sqrt(q.norm2());
    // An orientation from a command or a peer: a zero or NaN one would spread through every view.
    if (!(n > 0) || !std::isfinite(n)) return;
    // The stored copy is normalised, so q = (2, 0, 0, 0) becomes the identity (1, 0, 0, 0).
    camera.orientation = {q.w / n, q.x / n, q.y / n, q.z / n};
    const matrix3<double> m = quaternion_to_matrix3(camera.orientation);
    camera.right = m.column(0);
    camera.up = m.column(1);
    // The matrix columns are the right, up and backward axes, so the view looks down -z.
    camera.view_dir = -m.column(2);
}

quaternion<double> matrix_to_quaternion(const matrix3<double>& m) {
    const double trace = m(0, 0) + m(1, 1) + m(2, 2);
    quaternion<double> q;
    // The branch goes by the largest of the trace and the diagonal, so s stays large and the
    // divisions stay well-conditioned. For the identity, trace = 3 beats each 1, so s = 4 and q =
    // (1, 0, 0, 0).
    if (trace > m(0, 0) && trace > m(1, 1) && trace > m(2, 2)) {
        const double s = 2 * std::sqrt(1 + trace);
        q = {s / 4, (m(2, 1) - m(1, 2)) / s, (m(0, 2) - m(2, 0)) / s, (m(1, 0) - m(0, 1)) / s};
    } else if (m(0, 0) >= m(1, 1) && m(0, 0) >= m(2, 2)) {
        const double s = 2 * std::sqrt(1 + m(0, 0) - m(1, 1) - m(2, 2));
        q = {(m(2, 1) - m(1, 2)) / s, s / 4, (m(0, 1) + m(1, 0)) / s, (m(0, 2) + m(2, 0)) / s};
    } else if (m(1, 1) >= m(2, 2)) {
        const double s = 2 * std::sqrt(1 + m(1, 1) - m(0, 0) - m(2, 2));
        q = {(m(0, 2) - m(2, 0)) / s, (m(0, 1) + m(1, 0)) / s, s / 4, (m(1, 2) + m(2, 1)) / s};
    } else {
        const double s = 2 * std::sqrt(1 + m(2, 2) - m(0, 0) - m(1, 1));
        q = {(m(1, 0) - m(0, 1)) / s, (m(0, 2) + m(2, 0)) / s, (m(1, 2) + m(2, 1)) / s, s / 4};
    }
    return q;
}

quaternion<double> axes_to_quaternion(const vector3<double>& x, const vector3<double>& y,
                                      const vector3<double>& z) {
    return matrix_to_quaternion({{x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z}});
}

template <typename T>
quaternion<T> slerp_with_extra_rotation(const quaternion<T>& q0, quaternion<T> q1, T t, int n) {
    T c = q0.w * q1.w + q0.x * q1.x + q0.y * q1.y + q0.z * q1.z;
    // q and -q are the same rotation; flipping makes the path take the shorter arc.
    if (c < 0) {
        q1 = {-q1.w, -q1.x, -q1.y, -q1.z};
        c = -c;
    }
    const T a = std::acos(std::min(c, T(1)));
    auto blend = [&] {
        // When the rotations are nearly equal, sin(a) is near zero, so a linear blend replaces the
        // division.
        if (std::abs(a) < T(1e-7)) {
            const T u = 1 - t;
            return quaternion<T>{q0.w * u + q1.w * t, q0.x * u + q1.x * t, q0.y * u + q1.y * t,
                                 q0.z * u + q1.z * t};
        }
        const T s0 = std::sin((1 - t) * a), s1 = std::sin(t * a), s = std::sin(a);
        return quaternion<T>{(s0 * q0.w + s1 * q1.w) / s, (s0 * q0.x + s1 * q1.x) / s,
                             (s0 * q0.y + s1 * q1.y) / s, (s0 * q0.z + s1 * q1.z) / s};
    };
    if (n < 1) return blend();
    const quaternion<T> r = q1 * q0.conjugate();
    const vector3<T> v{r.x, r.y, r.z};
    // If q1 equals q0 there is no axis for extra turns to go round.
    if (!(v.norm2() > T(1e-14))) return blend();
    // Each unit of n adds π to the half-angle, one full turn about r's axis; at t = 1 the result
    // is ±q1, the same rotation.
    const T b = (a + T(n) * std::numbers::pi_v<T>)*t;
    const vector3<T> axis = v * (std::sin(b) / v.norm());
    return quaternion<T>{std::cos(b), axis.x, axis.y, axis.z} * q0;
}

template quaternion<double> slerp_with_extra_rotation(const quaternion<double>&, quaternion<double>, double,
                                                      int);
template quaternion<float> slerp_with_extra_rotation(const quaternion<float>&, quaternion<float>, float, int);

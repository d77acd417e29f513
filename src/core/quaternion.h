#pragma once
// Rotation quaternions {w, x, y, z}, w first; Hamilton product, a x b applies b first.
#include <algorithm>
#include <cmath>

#include "core/matrix3.h"

template <typename T>
struct quaternion {
    T w{1}, x{}, y{}, z{};

    quaternion operator*(const quaternion& b) const {
        const vector3<T> va{x, y, z}, vb{b.x, b.y, b.z};
        const vector3<T> v = vb * w + va * b.w + cross(va, vb);
        return {w * b.w - dot(va, vb), v.x, v.y, v.z};
    }
    quaternion conjugate() const { return {w, -x, -y, -z}; }
    T norm2() const { return w * w + x * x + y * y + z * z; }
    quaternion inverse() const {
        const T n = norm2();
        return {w / n, -x / n, -y / n, -z / n};
    }
    // q x (0, v) x conjugate(q) for a unit quaternion.
    vector3<T> rotate(const vector3<T>& v) const {
        const quaternion r = (*this) * quaternion{0, v.x, v.y, v.z} * conjugate();
        return {r.x, r.y, r.z};
    }
    bool operator==(const quaternion&) const = default;
};

// Spherical interpolation from q0 (t = 0) to q1 (t = 1) along the shorter arc. Angles below 1e-7
// blend linearly without renormalising; the trig runs in double and is rounded to T.
template <typename T>
quaternion<T> slerp(const quaternion<T>& q0, quaternion<T> q1, T t) {
    T c = q0.w * q1.w + (q0.x * q1.x + q0.y * q1.y + q0.z * q1.z);
    if (c < 0) {
        c = -c;
        q1 = {-q1.w, -q1.x, -q1.y, -q1.z};
    }
    const double theta = std::acos(double(std::min(c, T(1))));
    if (std::abs(theta) < 1e-7) {
        const T u = 1 - t;
        return {q0.w * u + q1.w * t, q0.x * u + q1.x * t, q0.y * u + q1.y * t, q0.z * u + q1.z * t};
    }
    const T a = T(std::sin((1 - double(t)) * theta));
    const T b = T(std::sin(double(t) * theta));
    const T s = T(std::sin(theta));
    const T inv_s = T(1) / s;
    return {(q0.w * a + q1.w * b) / s, (q0.x * a + q1.x * b) * inv_s, (q0.y * a + q1.y * b) * inv_s,
            (q0.z * a + q1.z * b) * inv_s};
}

// Rotation matrix of q; q need not be normalised.
template <typename T>
matrix3<T> quaternion_to_matrix3(const quaternion<T>& q) {
    const T n = std::sqrt((q.x * q.x + q.y * q.y + q.z * q.z) + q.w * q.w);
    const T w = q.w / n, inv = T(1) / n;
    const T x = q.x * inv, y = q.y * inv, z = q.z * inv;
    return {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 2 * (x * y + w * z),
             1 - 2 * (z * z + x * x), 2 * (y * z - w * x), 2 * (x * z - w * y), 2 * (w * x + y * z),
             1 - 2 * (y * y + x * x)}};
}

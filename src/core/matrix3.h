#pragma once
// 3 x 3 rotation matrices: row-major (element (r, c) at 3r + c), applied to column vectors (v' = M v).
// A x B applies B first.
#include "core/angle_units.h"
#include "core/vector.h"

template <typename T>
struct matrix3 {
    T m[9]{};

    static matrix3 identity() { return {{1, 0, 0, 0, 1, 0, 0, 0, 1}}; }
    static matrix3 from_rows(const vector3<T>& r0, const vector3<T>& r1, const vector3<T>& r2) {
        return {{r0.x, r0.y, r0.z, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z}};
    }

    T& operator()(int r, int c) { return m[3 * r + c]; }
    T operator()(int r, int c) const { return m[3 * r + c]; }
    vector3<T> row(int r) const { return {m[3 * r], m[3 * r + 1], m[3 * r + 2]}; }
    vector3<T> column(int c) const { return {m[c], m[3 + c], m[6 + c]}; }

    vector3<T> operator*(const vector3<T>& v) const {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
                m[6] * v.x + m[7] * v.y + m[8] * v.z};
    }
    matrix3 operator*(const matrix3& b) const {
        matrix3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r(i, j) = (*this)(i, 0) * b(0, j) + (*this)(i, 1) * b(1, j) + (*this)(i, 2) * b(2, j);
        return r;
    }
    matrix3 transposed() const { return {{m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]}}; }
    bool operator==(const matrix3&) const = default;
};

// Active rotations about z and y by degrees; the radian value is rounded to float before the trig.
template <typename T>
matrix3<T> _Rz3deg(T deg) {
    const T a = T(deg * DEG_TO_RAD);
    const T c = std::cos(a), s = std::sin(a);
    return {{c, -s, 0, s, c, 0, 0, 0, 1}};
}

template <typename T>
matrix3<T> _Ry3deg(T deg) {
    const T a = T(deg * DEG_TO_RAD);
    const T c = std::cos(a), s = std::sin(a);
    return {{c, 0, s, 0, 1, 0, -s, 0, c}};
}

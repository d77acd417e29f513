#pragma once
// Small vector value types: positions in space are vector3<double>, GL data vector3<float>.
#include <cmath>

template <typename T>
struct vector2 {
    T x{}, y{};

    vector2 operator+(const vector2& b) const { return {x + b.x, y + b.y}; }
    vector2 operator-(const vector2& b) const { return {x - b.x, y - b.y}; }
    vector2 operator*(T s) const { return {x * s, y * s}; }
    bool operator==(const vector2&) const = default;
};

// Packed: an array of vector3<float> goes to GL as consecutive xyz triples.
template <typename T>
struct vector3 {
    T x{}, y{}, z{};

    vector3 operator+(const vector3& b) const { return {x + b.x, y + b.y, z + b.z}; }
    vector3 operator-(const vector3& b) const { return {x - b.x, y - b.y, z - b.z}; }
    vector3 operator-() const { return {-x, -y, -z}; }
    vector3 operator*(T s) const { return {x * s, y * s, z * s}; }
    vector3 operator/(T s) const { return {x / s, y / s, z / s}; }
    vector3& operator+=(const vector3& b) {
        x += b.x;
        y += b.y;
        z += b.z;
        return *this;
    }
    vector3& operator-=(const vector3& b) {
        x -= b.x;
        y -= b.y;
        z -= b.z;
        return *this;
    }
    vector3& operator*=(T s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(const vector3&) const = default;

    T norm2() const { return x * x + y * y + z * z; }
    T norm() const { return std::sqrt(norm2()); }
    vector3 normalized() const { return *this * (T(1) / norm()); }
};
static_assert(sizeof(vector3<float>) == 12 && sizeof(vector3<double>) == 24);

template <typename T>
vector3<T> operator*(T s, const vector3<T>& v) {
    return v * s;
}

template <typename T>
T dot(const vector3<T>& a, const vector3<T>& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

template <typename T>
vector3<T> cross(const vector3<T>& a, const vector3<T>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// A unit vector perpendicular to v: v crossed with the axis most nearly perpendicular to it
// (smallest absolute component; ties go to x, then y).
template <typename T>
vector3<T> get_a_normal_unit_vector(const vector3<T>& v) {
    const T ax = std::abs(v.x), ay = std::abs(v.y), az = std::abs(v.z);
    vector3<T> r;
    if (ax <= ay && ax <= az)
        r = {0, v.z, -v.y};
    else if (ay <= az)
        r = {-v.z, 0, v.x};
    else
        r = {v.y, -v.x, 0};
    return r * (T(1) / r.norm());
}

// A float vector in double, for sums and products that must not round to float.
inline vector3<double> widened(const vector3<float>& v) {
    return {v.x, v.y, v.z};
}

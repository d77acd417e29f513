#include "core/side_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double DEGREE = 0.017453292519943295;
constexpr vector3<double> NORTH{0, 0, 1};

bool unit(vector3<double>& v) {
    const double n = v.norm();
    if (!(n > 1e-300) || !std::isfinite(n)) return false;
    v = v * (1 / n);
    return true;
}

// a turned by `angle` toward the unit b, stopping at b; unchanged when the two are parallel.
vector3<double> turned_toward(const vector3<double>& a, const vector3<double>& b, double angle) {
    vector3<double> across = b - a * dot(a, b);
    if (!(angle > 0) || !unit(across)) return a;
    const double between = std::acos(std::clamp(dot(a, b), -1.0, 1.0));
    const double t = std::min(angle, between);
    return a * std::cos(t) + across * std::sin(t);
}

quaternion<double> from_axes(const vector3<double>& x, const vector3<double>& y, const vector3<double>& z) {
    const double trace = x.x + y.y + z.z;
    quaternion<double> q;
    if (trace > 0) {
        const double s = 2 * std::sqrt(1 + trace);
        q = {s / 4, (y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s};
    } else if (x.x > y.y && x.x > z.z) {
        const double s = 2 * std::sqrt(1 + x.x - y.y - z.z);
        q = {(y.z - z.y) / s, s / 4, (y.x + x.y) / s, (z.x + x.z) / s};
    } else if (y.y > z.z) {
        const double s = 2 * std::sqrt(1 + y.y - x.x - z.z);
        q = {(z.x - x.z) / s, (y.x + x.y) / s, s / 4, (z.y + y.z) / s};
    } else {
        const double s = 2 * std::sqrt(1 + z.z - x.x - y.y);
        q = {(x.y - y.x) / s, (z.x + x.z) / s, (z.y + y.z) / s, s / 4};
    }
    return q;
}

}  // namespace

vector3<double> side_view_direction(const vector3<double>& body, const vector3<double>& from,
                                    const vector3<double>& sun, const side_view& side) {
    vector3<double> c = from - body;
    if (!unit(c)) c = {1, 0, 0};
    vector3<double> s = sun - body;
    // In proportion to the Sun's angle from that side: none when the side is in full light, the whole
    // turn when the Sun is behind the body and the side dark.
    if (unit(s)) {
        const double between = std::acos(std::clamp(dot(c, s), -1.0, 1.0));
        c = turned_toward(c, s, side.turn_toward_sun * DEGREE * between / std::numbers::pi);
    }
    return turned_toward(c, NORTH, side.raise * DEGREE);
}

quaternion<double> side_view_orientation(const vector3<double>& body, const vector3<double>& from,
                                         const vector3<double>& sun, const side_view& side) {
    const vector3<double> z = side_view_direction(body, from, sun, side);
    // Up is the ecliptic's north as the camera sees it; looking straight down on the ecliptic it is +y.
    vector3<double> y = NORTH - z * dot(NORTH, z);
    if (y.norm() < 1e-6) y = vector3<double>{0, 1, 0} - z * z.y;
    unit(y);
    return from_axes(cross(y, z), y, z);
}

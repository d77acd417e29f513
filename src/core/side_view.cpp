#include "core/side_view.h"

#include <algorithm>
#include <cmath>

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

// c turned about the ecliptic's north toward the Sun's longitude by `angle`, stopping there. Along
// the ecliptic rather than along the great circle to the Sun: with the Sun almost behind the body
// that circle runs over a pole, while any turn then lights about as much of the side seen.
vector3<double> turned_toward_sun(const vector3<double>& c, const vector3<double>& to_sun, double angle) {
    const double along = std::hypot(c.x, c.y), sun_along = std::hypot(to_sun.x, to_sun.y);
    if (!(angle > 0) || !(along > 1e-12) || !(sun_along > 1e-12 * to_sun.norm())) return c;
    // Exactly behind, the sign of a zero picks the way: either lights as much.
    const double between = std::atan2(c.x * to_sun.y - c.y * to_sun.x, c.x * to_sun.x + c.y * to_sun.y);
    const double t = std::copysign(std::min(angle, std::abs(between)), between);
    return {c.x * std::cos(t) - c.y * std::sin(t), c.x * std::sin(t) + c.y * std::cos(t), c.z};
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
    return turned_toward(turned_toward_sun(c, sun - body, side.turn_toward_sun * DEGREE), NORTH,
                         side.raise * DEGREE);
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

/*
 * Turns an orbit angle into a world position. A local offset in km, either a sample of the Moon's
 * path or a point of the rotated Kepler ellipse, is scaled to parsecs times the satellite's
 * distance factor and added to its planet's current position.
 */
#include "solar/satellite_orbit_points.h"

#include <cmath>
#include <numbers>

#include "core/constants.h"
#include "core/moon_short_series.h"
#include "core/planet_positions.h"
#include "core/satellite_records.h"
#include "core/time_scales.h"

namespace {

constexpr double MOON_RING_DAYS = 27.3;

vector3<double> ring_offset_km(const satellite& s, double jd, double angle) {
    if (s.frame_type == ORBIT_MOON) {
        // Angle 0 maps to jd + 13.65 days, pi to jd and 2 pi to jd - 13.65, so the ring runs
        // backwards in time as the angle grows.
        const double t = jd - (angle - std::numbers::pi) / (2 * std::numbers::pi) * MOON_RING_DAYS;
        // The short series runs on UT; given TT it would trail by Delta T of motion.
        return moon_position_short_series(jd_tt_to_ut(t));
    }
    const vector3<double> in_plane{s.a * (std::cos(angle) - s.e),
                                   s.a * std::sqrt(1 - s.e * s.e) * std::sin(angle), 0};
    return s.orbit_matrix * in_plane;
}

}  // namespace

vector3<double> satellite_orbit_point(const satellite& s, double jd, float angle) {
    const vector3<double> offset = ring_offset_km(s, jd, double(angle));
    return planet_object_position(s.planet_index) + offset * (double(KM_TO_PC) * s.distance_scale);
}

vector3<double> satellite_orbit_point_at(int index, double jd, float angle) {
    if (!satellites.contains(index)) return {};
    return satellite_orbit_point(satellites[index], jd, angle);
}

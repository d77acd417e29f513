/*
 * Computes planet magnitudes: planet_magnitude turns the Sun and observer distances into
 * astronomical units, takes the phase angle, adds the planet's phase curve and then the Saturn
 * ring, Uranus latitude or Neptune epoch term. planet_phase_curve picks a polynomial or a log form
 * by phase-angle range. calc_planet_magnitude fills the geometry from the global Sun and planet
 * positions, the pole from the planet's rotation and the positions' date.
 */
#include "solar/planet_magnitude.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/angle_units.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "scene/surface_frames.h"

namespace {

// The order gives the body indices 0 .. 8 that planet_phase_curve switches on.
enum : int { MERCURY, VENUS, EARTH, MARS, JUPITER, SATURN, URANUS, NEPTUNE, PLUTO };

// Horner's rule with coefficients in ascending powers: {1, 2, 3} at a = 2 gives (3 * 2 + 2) * 2 +
// 1 = 17.
double polynomial(double a, std::initializer_list<double> c) {
    double v = 0;
    for (auto it = std::rbegin(c); it != std::rend(c); ++it) v = v * a + *it;
    return v;
}

// Beyond the published ranges each curve continues with a constant that meets it at the boundary.
double continuation(double c, double a) {
    // At a = 0 this is c, and it grows without bound toward 180 degrees, which the 179.9 cap on
    // the phase angle keeps finite.
    return c - 5 * std::log10(std::cos(a * DEG_TO_RAD / 2));
}

double jupiter_log_form(double a) {
    // The polynomial runs in the fraction of a half turn, a = 90 giving x = 0.5.
    const double x = a / 180;
    return -9.428 - 2.5 * std::log10(1 + polynomial(x, {0, -1.507, -0.363, -0.062, 2.809, -1.876}));
}

// Angle (degrees) between two directions.
double angle_deg(const vector3<double>& a, const vector3<double>& b) {
    // The clamp keeps rounding from pushing the cosine past 1, where acos would give NaN.
    const double c = dot(a, b) / (a.norm() * b.norm());
    return std::acos(std::clamp(c, -1.0, 1.0)) * RAD_TO_DEG;
}

// Latitudes (degrees) of the Sun and the observer above the planet's equator.
void sub_latitudes(const planet_magnitude_geometry& g, double& sun, double& observer) {
    // A direction along the pole gives 90 and one in the equator plane gives 0.
    sun = 90 - angle_deg(g.pole, g.sun - g.planet);
    observer = 90 - angle_deg(g.pole, g.observer - g.planet);
}

double saturn_ring_term(const planet_magnitude_geometry& g, double a) {
    double b1 = 0, b2 = 0;
    sub_latitudes(g, b1, b2);
    // The term holds only with the Sun and the observer on the same side of the equator; b is
    // their geometric mean, so 10 and 20 give about 14.1.
    if (!(b1 * b2 > 0)) return 0;
    const double b = std::sqrt(b1 * b2);
    if (!(b < 27)) return 0;
    const double s = sin_deg(b);
    return -1.825 * s - 0.378 * s * std::exp(-2.25 * a);
}

double planetographic(double latitude) {
    return std::atan(std::tan(latitude * DEG_TO_RAD) / 0.9954198564732899) * RAD_TO_DEG;
}

double uranus_latitude_term(const planet_magnitude_geometry& g) {
    double b1 = 0, b2 = 0;
    sub_latitudes(g, b1, b2);
    // The mean of the two planetographic latitudes.
    return -0.00084 * (planetographic(b1) + planetographic(b2)) / 2;
}

}  // namespace

// Pluto (8) and any other index fall through to the default and give 0.
double planet_phase_curve(int planet, double a) {
    switch (planet) {
    case MERCURY:
        return polynomial(
            a, {-0.613, 6.3280e-02, -1.6336e-03, 3.3644e-05, -3.4265e-07, 1.6893e-09, -3.0334e-12});
    case VENUS:
        if (a <= 163.7) return polynomial(a, {-4.384, -1.044e-03, 3.687e-04, -2.814e-06, 8.938e-09});
        return polynomial(a, {236.05828, -2.81914, 0.00839034});
    case EARTH:
        return polynomial(a, {-3.99, -1.060e-03, 2.054e-04});
    case MARS:
        if (a <= 50) return polynomial(a, {-1.601, 2.267e-02, -1.302e-04});
        if (a <= 120) return polynomial(a, {-0.367, -0.02573, 0.0003445});
        return continuation(0.001050022, a);
    case JUPITER:
        if (a <= 12) return polynomial(a, {-9.395, -3.7e-04, 6.16e-04});
        if (a <= 130) return jupiter_log_form(a);
        return continuation(-8.737237, a);
    case SATURN:
        if (a <= 6.5) return -8.914 + 0.026 * a;
        if (a <= 150) return polynomial(a, {-8.94, 2.446e-04, 2.672e-04, -1.505e-06, 4.767e-09});
        return continuation(-8.49241, a);
    case URANUS:
        if (a <= 154) return polynomial(a, {-7.110, 6.587e-03, 1.045e-04});
        return continuation(-6.85684, a);
    case NEPTUNE:
        if (a <= 133) return polynomial(a, {0, 7.944e-03, 9.617e-05});
        return continuation(0.7612015, a);
    default:
        return 0;
    }
}

double neptune_epoch_term(double julian_date) {
    // Years from JD 2451545 (year 2000); between 1980 and 2000 the value runs linearly, 1990
    // giving -6.944.
    const double year = 2000 + (julian_date - 2451545) / 365.25;
    if (year < 1980) return -6.89;
    if (year <= 2000) return -6.89 - 0.0054 * (year - 1980);
    return -7.00;
}

double planet_phase_angle(const planet_magnitude_geometry& g) {
    // The cap keeps the continuation's log of the cosine finite.
    return std::min(angle_deg(g.sun - g.planet, g.observer - g.planet), MAX_PHASE_ANGLE_DEG);
}

double planet_magnitude(int planet, const planet_magnitude_geometry& g) {
    const double r = (g.sun - g.planet).norm() / AU_IN_PC_EXACT;
    const double d = (g.observer - g.planet).norm() / AU_IN_PC_EXACT;
    const double a = planet_phase_angle(g);
    double m = 5 * std::log10(r * d) + planet_phase_curve(planet, a);
    // The ring term applies only in the first phase-curve range, up to 6.5 degrees.
    if (planet == SATURN && a <= 6.5) m += saturn_ring_term(g, a);
    if (planet == URANUS) m += uranus_latitude_term(g);
    if (planet == NEPTUNE) m += neptune_epoch_term(g.julian_date);
    return m;
}

double calc_planet_magnitude(int planet, const vector3<double>& observer) {
    planet_magnitude_geometry g;
    g.sun = sun_position;
    g.planet = planet_object_position(planet);
    g.observer = observer;
    // The pole is the surface direction at latitude 90 of the planet's rotation.
    g.pole = surface_direction(planet_rotation_index(planet), 0, 90);
    g.julian_date = planet_positions_date();
    return planet_magnitude(planet, g);
}

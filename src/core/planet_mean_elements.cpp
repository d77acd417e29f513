/*
 * Evaluates a body's mean elements at a JD, solves Kepler's equation for the in-plane position and
 * velocity, and rotates both into the J2000 ecliptic.
 */
#include "core/planet_mean_elements.h"

#include <algorithm>
#include <cmath>

#include "core/kepler.h"
#include "core/matrix3.h"
#include "core/time_span.h"

namespace {

constexpr double GAUSS_K = 0.0172020989;  // AU^1.5 per day

}  // namespace

position_velocity planet_position_mean_elements(int i, double jd) {
    if (i < 0 || i > 8) return {};
    const double T = (jd - JD_J2000) / DAYS_PER_JULIAN_CENTURY;
    // Dates inside this inclusive range use table 1; all other dates use table 2, which also adds
    // the extra mean-anomaly terms.
    const bool near_present = 2378495.0 <= jd && jd <= 2469807.5;
    const planet_mean_elements& row =
        near_present ? planet_elements_1800_2050[i] : planet_elements_3000bc_3000ad[i];
    // a and e stop at the ends of the long table; the angles keep moving.
    const double Tc = (std::clamp(jd, 625295.0, 2816795.0) - JD_J2000) / DAYS_PER_JULIAN_CENTURY;
    const double a = row.value[0] + row.rate[0] * Tc;
    const double e = row.value[1] + row.rate[1] * Tc;
    const double I = row.value[2] + row.rate[2] * T;
    const double L = row.value[3] + row.rate[3] * T;
    const double perihelion = row.value[4] + row.rate[4] * T;
    const double node = row.value[5] + row.rate[5] * T;

    // The mean anomaly is the mean longitude minus the perihelion longitude. Table 2's extra terms
    // use the clamped Tc.
    double M = L - perihelion;
    if (!near_present) {
        const mean_anomaly_terms& extra = planet_mean_anomaly_terms[i];
        const double fT = extra.f * Tc * DEG_TO_RAD;
        M += extra.b * Tc * Tc + extra.c * std::cos(fT) + extra.s * std::sin(fT);
    }
    const vector3<double> in_plane = solve_kepler_elliptic(a, e, M * DEG_TO_RAD, 1e-8);
    // Mean motion is k / a^1.5 in rad/day, converted to degrees. For a = 1 this is about 0.98561
    // degrees per day.
    const double n = GAUSS_K / (a * std::sqrt(a)) / DEG_TO_RAD;  // degrees per day
    const vector3<double> in_plane_velocity = orbit_velocity_in_plane(in_plane, a, e, n);
    // The argument of perihelion is the perihelion longitude minus the node.
    const matrix3<double> frame =
        orbit_orientation(node * DEG_TO_RAD, I * DEG_TO_RAD, (perihelion - node) * DEG_TO_RAD);
    return {frame * in_plane, frame * in_plane_velocity};
}

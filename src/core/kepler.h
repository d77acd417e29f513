#pragma once
// Keplerian orbits: Kepler's equation on the ellipse and on both branches of the hyperbola, the
// velocity in the orbit plane, orbit records evaluated at a time or an anomaly, and the osculating
// orbit of a heliocentric state. Lengths in AU (or the caller's unit), times in days, angles in
// degrees at the interfaces and radians inside. Finite numbers are expected: orbit records
// (make_orbit_elements) and the scene's time (current_time.h) refuse others where they arrive.
#include "core/matrix3.h"
#include "core/vector.h"

inline constexpr double SUN_GM = 0.000295912208;  // AU^3 / day^2

// Orbit record of planets, minor bodies and S stars. An eccentricity below -1 marks a repulsive
// hyperbola; position and velocity are written by the owners' position updates.
struct orbit_elements {
    double epoch = 0;  // JD at which the mean anomaly is M0
    double a = 0;      // semi-major axis; for hyperbolas the positive p / (e^2 - 1)
    double e = 0;
    double M0 = 0;  // degrees
    double n = 0;   // degrees per day
    matrix3<double> orientation =
        matrix3<double>::identity();  // orbit plane (x to periapsis) to reference frame
    vector3<double> position;
    vector3<double> velocity;
};

// R3(-node) R1(-inclination) R3(-periapsis), radians: columns P, Q and the orbit normal.
matrix3<double> orbit_orientation(double node, double inclination, double periapsis);

// Angles in degrees; M0 above 180 becomes M0 - 360 when |e| < 1. Elements from readers and commands
// come through here: a non-finite one leaves the record as it was and gives false.
bool make_orbit_elements(orbit_elements& record, double epoch, double a, double e, double M0, double n,
                         double node, double inclination, double periapsis);

// In-plane position (x toward periapsis) at JD for M = M0 + n (JD - epoch), M0 and n in degrees.
// e = 1 and -1 <= e < 0 have no orbit here and give (0, 0, 0).
vector3<double> solve_kepler(double a, double e, double M0, double n, double epoch, double jd);

// E - e sin E = M for 0 <= e < 1 and any M, radians: Newton's method from a start in its basin, kept
// inside a shrinking bracket by bisection, stops after a step below tolerance. E has the sign of M
// reduced to [-pi, pi].
double eccentric_anomaly(double e, double M, double tolerance);

// Single branches with the mean anomaly M in radians. The hyperbolic ones return their last iterate
// when the iteration does not settle.
vector3<double> solve_kepler_elliptic(double a, double e, double M, double tolerance);
vector3<double> solve_kepler_hyperbolic(double a, double e, double M);
vector3<double> solve_kepler_repulsive(double a, double e, double M);

// In-plane velocity for an in-plane position; n in degrees per day stands for sqrt(GM) / a^1.5.
vector3<double> orbit_velocity_in_plane(const vector3<double>& position, double a, double e, double n);

vector3<double> orbit_position_at_time(const orbit_elements& record, double jd);
vector3<double> orbit_velocity_at_time(const orbit_elements& record, double jd);

// A point of the orbit at an eccentric anomaly (e < 1) or a true anomaly (e >= 1), radians.
vector3<double> orbit_position_at_anomaly(const orbit_elements& record, double anomaly);

// Osculating orbit of a heliocentric state in scene units (parsecs, parsecs per day). A state that
// defines no conic (no transverse velocity, a parabola) leaves the record unchanged and gives false.
bool orbit_elements_from_state(const vector3<double>& r, const vector3<double>& v, double jd,
                               orbit_elements& record);
// The same about a mass of mass_factor Suns; a negative factor (repulsion) stores -e.
bool orbit_elements_from_state_gm(const vector3<double>& r, const vector3<double>& v, double jd,
                                  double mass_factor, orbit_elements& record);

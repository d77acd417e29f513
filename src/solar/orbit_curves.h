#pragma once
// The orbit curves of the planets, satellites and named minor bodies in core's curve list: the
// minor-body curves built from the language's texts, and every body curve resampled for a time.
// Each holds space_curve_lock for its whole pass; a caller holding the scene lock takes it first.
#include "core/space_curves.h"
#include "core/vector.h"

inline constexpr int PLANET_ORBIT_POINTS = 2000;
inline constexpr int SATELLITE_ORBIT_POINTS = 100;
inline constexpr int SMALL_OBJECT_ORBIT_POINTS = 200;
inline constexpr double HYPERBOLA_CUT_AU = 1000;
inline constexpr int SCALE_CIRCLE_POINTS = 200;

// Appends a curve for every minor body whose key has a UI text, in table order.
void build_small_object_orbits();
// Erases every minor-body curve; the others keep their order.
void remove_small_object_orbits();
// The minor body's orbit about the origin (parsecs): a closed ellipse from its perihelion, or the
// hyperbola between its two 1000 AU points. Empty for e = 1, a perihelion beyond 1000 AU and bodies
// outside the table.
void compute_orbit_points(space_curve& curve);
// Every planet, satellite, minor-body and scale-circle curve recomputed for jd.
void update_orbit_curves(double jd);
// The planet and satellite curves resampled for the current time; satellites keep their count.
void update_orbit_samples();
// What the drawer adds to a curve's points: minor-body curves sit about the Sun, like their bodies.
vector3<double> space_curve_offset(const space_curve& curve);
// Whether the curve is drawn open: a minor body on a hyperbola.
bool is_open_orbit(const space_curve& curve);

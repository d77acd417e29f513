#pragma once
// Apparent visual magnitudes of the planets from their phase curves (Mallama and Hilton 2018), with
// the Saturn ring term, the Uranus latitude term and the Neptune epoch term. Distances in any one
// unit (positions in scene units), angles in degrees at the interfaces.
#include "core/vector.h"

inline constexpr double MAX_PHASE_ANGLE_DEG = 179.9;

// V(a) of planet i (0 Mercury .. 8 Pluto) at phase angle a (degrees), without the ring, latitude and
// epoch terms; 0 for Pluto and for an index outside 0 .. 8.
double planet_phase_curve(int planet, double phase_deg);

// The geometry of one magnitude: positions of the Sun, the planet and the observer, the planet's
// north pole direction (unit, scene axes) and the Julian date of the Neptune epoch term.
struct planet_magnitude_geometry {
    vector3<double> sun;
    vector3<double> planet;
    vector3<double> observer;
    vector3<double> pole{0, 0, 1};
    double julian_date = 2451545;
};

// Phase angle at the planet between the Sun and the observer, degrees, at most 179.9.
double planet_phase_angle(const planet_magnitude_geometry& g);
// 5 log10(r D) + V(a) + the planet's own terms; r and D in astronomical units.
double planet_magnitude(int planet, const planet_magnitude_geometry& g);
// Neptune's V(1, 0) for the Julian date.
double neptune_epoch_term(double julian_date);

// Planet i seen from the observer (parsecs), with the current positions of the planets and the Sun.
double calc_planet_magnitude(int planet, const vector3<double>& observer);

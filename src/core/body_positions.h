#pragma once
// Where the major bodies are at a JD(TT) in the scene (J2000 ecliptic axes, parsecs): a tabulated
// trajectory when one covers the date; else the barycentre series for body 2, the CF96 ephemeris
// inside 1900-2099 when it holds the body, or the mean elements, each added to the Sun's position.
// Light time and aberration for a moving observer. Body index as in planet_mean_elements.h.
#include "core/kepler.h"
#include "core/matrix3.h"
#include "core/vector.h"

extern vector3<double> sun_position;         // kept current by the bodies' position update
extern orbit_elements osculating_orbits[9];  // refilled by the same update

// J2000 equatorial AU to scene units and axes: AU_IN_PC x R1(OBLIQUITY_J2000_IAU1976).
extern const matrix3<double> ecliptic_matrix;

inline constexpr double CF96_FIRST_JD = 2415020.5;  // 1900-01-01
inline constexpr double CF96_LAST_JD = 2487980.5;   // 2099-10-04

vector3<double> planet_position(int i, double jd);

// Days that light takes over a scene distance (parsecs).
double light_time(double distance);

// planet_position at the time the light seen from observer at JD left the body (two passes).
vector3<double> planet_position_light_time(int i, double jd, const vector3<double>& observer);

// Special-relativistic aberration of the unit direction u for an observer moving with v (scene
// units per day); the result is not renormalised.
vector3<double> apply_aberration(const vector3<double>& u, const vector3<double>& v);

// Scene position of the point of body i's osculating orbit at an eccentric anomaly (e < 1) or a
// true anomaly (e >= 1), radians; the Sun's position for an index outside 0 .. 8.
vector3<double> planet_orbit_point(int i, double anomaly);

#pragma once
// Points of a satellite's orbit ring about its planet's current position (parsecs, world axes).
#include "core/vector.h"

struct satellite;

// The point at eccentric anomaly `angle` (radians) of the orbit as the position update last turned
// it. The Moon's ring is its path over 27.3 days centred on jd: the angle pi is jd itself. Both
// stretched by the satellite's distance factor.
vector3<double> satellite_orbit_point(const satellite& s, double jd, float angle);
// The same for table entry `index`; the origin outside the table.
vector3<double> satellite_orbit_point_at(int index, double jd, float angle);

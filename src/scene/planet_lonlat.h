#pragma once
// Where on a body a direction points: longitude and latitude in degrees in the body's frame
// (longitude -180 .. 180, east positive).
#include <utility>

#include "core/matrix3.h"
#include "core/vector.h"

// With the rows r0, r1, r2 of the world-to-body matrix: lon = atan2(r1.v, r0.v), lat = 90 - the
// angle of v from r2.
std::pair<double, double> lonlat_in_frame(const matrix3<double>& world_to_body, const vector3<double>& v);
// The world direction of a longitude and latitude (degrees) on that body.
vector3<double> direction_of_lonlat(const matrix3<double>& world_to_body, double longitude, double latitude);

std::pair<double, double> calc_planet_lonlat(int index, const vector3<double>& v);
std::pair<double, double> calc_satellite_lonlat(int index, const vector3<double>& v);
vector3<double> planet_lonlat_to_direction(int index, double longitude, double latitude);
// The point under the scene camera on the current target (planets and satellites); (0, 0) otherwise.
std::pair<double, double> get_lonlat_over_target();

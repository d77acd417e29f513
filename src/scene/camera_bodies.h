#pragma once
// What the camera, the navigation and picking read of the bodies' records (core): sizes and terrain,
// with an answer out of range or not finite taken as "none". Until the bodies load each is "none"
// (0, flat ground).
#include "core/vector.h"

double body_planet_radius_km(int planet);
double body_satellite_radius_km(int satellite);
// 0 for a sphere; a value outside 0 .. 1 is taken as 0.
double body_planet_flattening(int planet);
// Zeros for none, or when a radius is not a finite positive number.
vector3<double> body_satellite_radii_km(int satellite);
vector3<double> body_small_body_radii_km(int body);
// The current location; the origin (0, 0, 0) for a value that is not finite.
void body_landing_site(double& longitude, double& latitude, double& height);
// Metres of planet i's relief at the point under the viewpoint (the stored sample times the sphere's
// height scale); 0 unless the planet is the target, and for flat ground.
double body_terrain_height_under_view_m(int planet);

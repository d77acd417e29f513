#pragma once
// The terrain that the camera and the navigation keep their distance by, owned by surface above
// scene; app/joints.cpp binds it, and until the relief loads the ground is flat. The bodies' sizes
// and rotation entries are read from their records in core.
#include "core/vector.h"

struct camera_body_services {
    // Terrain of planet i, metres above its sphere: under the viewpoint, with the relief factor of
    // TOPO_ZOOM; at a site (degrees), the stored sample times the sphere's height scale.
    double (*terrain_height_under_view_m)(int planet) = nullptr;
    double (*site_terrain_height_m)(int planet, double longitude, double latitude) = nullptr;
};

extern camera_body_services camera_body_calls;

// The planets' and satellites' records (core) and the entries above, with their answers out of range
// or not finite taken as "none".
double body_planet_radius_km(int planet);
double body_satellite_radius_km(int satellite);
// 0 for a sphere; a value outside 0 .. 1 is taken as 0.
double body_planet_flattening(int planet);
// Zeros for none, or when a radius is not a finite positive number.
vector3<double> body_satellite_radii_km(int satellite);
vector3<double> body_small_body_radii_km(int body);
// The current location; the origin (0, 0, 0) for a value that is not finite.
void body_landing_site(double& longitude, double& latitude, double& height);
// Metres; 0 for flat ground or a height that is not finite.
double body_terrain_height_under_view_m(int planet);
double body_site_terrain_height_m(int planet, double longitude, double latitude);

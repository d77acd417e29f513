#pragma once
// What the camera and the navigation need of the bodies owned by the folders above scene: sizes,
// rotation entries, terrain and the stars' brightness. app/joints.cpp binds it; until the bodies load, each
// answers "none" (0, -1, flat ground). The folders above scene read these from their owners directly.
#include "core/vector.h"

struct camera_body_services {
    // Equatorial radius (km) of planet i, 0 for none; planet_count() records.
    int (*planet_count)() = nullptr;
    double (*planet_radius_km)(int planet) = nullptr;
    // Satellite k's first radius (km), 0 for none; whether it is the Moon, whose size ZOOM magnifies.
    double (*satellite_radius_km)(int satellite) = nullptr;
    bool (*satellite_is_moon)(int satellite) = nullptr;
    // Entries of the body-rotation table (core), -1 for none.
    int (*planet_rotation)(int planet) = nullptr;
    int (*satellite_rotation)(int satellite) = nullptr;
    // Minor body i's first semi-axis (km), 0 without a shape row.
    double (*small_body_semi_axis_km)(int body) = nullptr;
    // The shapes picking tests the pointer's ray against: planet i's flattening, satellite k's three
    // radii and minor body i's three semi-axes (km; zeros for none).
    double (*planet_flattening)(int planet) = nullptr;
    vector3<double> (*satellite_radii_km)(int satellite) = nullptr;
    vector3<double> (*small_body_radii_km)(int body) = nullptr;
    // Terrain of planet i, metres above its sphere: under the viewpoint, with the relief factor of
    // TOPO_ZOOM; at a site (degrees), the stored sample times the sphere's height scale.
    double (*terrain_height_under_view_m)(int planet) = nullptr;
    double (*site_terrain_height_m)(int planet, double longitude, double latitude) = nullptr;
    // Deep-sky sizes (parsecs): globular cluster radius, nearby galaxy size.
    double (*globular_cluster_radius)(int cluster) = nullptr;
    double (*nearby_galaxy_size)(int galaxy) = nullptr;
    // Star i's brightness value, by which a star is framed.
    float (*star_brightness)(int star) = nullptr;
};

extern camera_body_services camera_body_calls;

// The entries above with their answers out of range or not finite taken as "none".
double body_planet_radius_km(int planet);
double body_satellite_radius_km(int satellite);
bool body_satellite_is_moon(int satellite);
// 0 for a sphere; a value outside 0 .. 1 is taken as 0.
double body_planet_flattening(int planet);
// Zeros for none, or when a radius is not a finite positive number.
vector3<double> body_satellite_radii_km(int satellite);
vector3<double> body_small_body_radii_km(int body);
int body_planet_rotation(int planet);
int body_satellite_rotation(int satellite);
// The current location; the origin (0, 0, 0) for a value that is not finite.
void body_landing_site(double& longitude, double& latitude, double& height);
// Metres; 0 for flat ground or a height that is not finite.
double body_terrain_height_under_view_m(int planet);
double body_site_terrain_height_m(int planet, double longitude, double latitude);

#pragma once
// What the camera needs of the bodies owned by later subsystems: sizes, rotation entries, the
// landing site and the ZOOM factors. app/joints.cpp binds it; a null entry answers "none" (0, -1,
// the origin of the landing site, a factor of 1).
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
    // Factor `which` (0 .. 4) of the current ZOOM row.
    float (*zoom_factor)(int which) = nullptr;
    // Longitude and latitude (degrees) and ellipsoidal height (metres) of the current location.
    void (*landing_site)(double& longitude, double& latitude, double& height) = nullptr;
    // Deep-sky sizes (parsecs): globular cluster radius, nearby galaxy size; the star viewing distance.
    double (*globular_cluster_radius)(int cluster) = nullptr;
    double (*nearby_galaxy_size)(int galaxy) = nullptr;
    double (*star_view_distance)(int star) = nullptr;
};

extern camera_body_services camera_body_calls;

// The entries above with their "none" answers filled in.
double body_planet_radius_km(int planet);
double body_satellite_radius_km(int satellite);
bool body_satellite_is_moon(int satellite);
int body_planet_rotation(int planet);
int body_satellite_rotation(int satellite);
float body_zoom_factor(int which);

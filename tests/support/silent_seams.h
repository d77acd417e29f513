#pragma once
// A table whose every entry answers as an owner with nothing loaded, for a test that starts from it
// and binds only the entries it looks at: no body has a size or a rotation.
#include "scene/camera_bodies.h"

inline camera_body_services no_body_answers() {
    return {
        .planet_count = [] { return 0; },
        .planet_radius_km = [](int) { return 0.0; },
        .satellite_radius_km = [](int) { return 0.0; },
        .satellite_is_moon = [](int) { return false; },
        .planet_rotation = [](int) { return -1; },
        .satellite_rotation = [](int) { return -1; },
        .small_body_semi_axis_km = [](int) { return 0.0; },
        .planet_flattening = [](int) { return 0.0; },
        .satellite_radii_km = [](int) { return vector3<double>{}; },
        .small_body_radii_km = [](int) { return vector3<double>{}; },
        .terrain_height_under_view_m = [](int) { return 0.0; },
        .site_terrain_height_m = [](int, double, double) { return 0.0; },
        .globular_cluster_radius = [](int) { return 0.0; },
        .nearby_galaxy_size = [](int) { return 0.0; },
    };
}

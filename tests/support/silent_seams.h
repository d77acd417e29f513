#pragma once
// Tables whose every entry answers as an owner with nothing loaded and nothing to draw, for a test
// that starts from them and binds only the entries it looks at: no body has a size or a rotation, no
// atmosphere, shadow or place is found, and a shaded drawer answers false, so the plain globe shows.
#include "scene/camera_bodies.h"
#include "solar/planet_surface_services.h"
#include "solar/planetarium_sky_services.h"

inline camera_body_services no_body_answers() {
    return {
        .planet_count = [] { return 0; },
        .planet_radius_km = [](int) { return 0.0; },
        .satellite_radius_km = [](int) { return 0.0; },
        .satellite_is_moon = [](int) { return false; },
        .planet_rotation = [](int) { return -1; },
        .satellite_rotation = [](int) { return -1; },
        .planet_velocity = [](int) { return vector3<double>{}; },
        .planet_position_jd = [] { return 0.0; },
        .small_body_semi_axis_km = [](int) { return 0.0; },
        .planet_flattening = [](int) { return 0.0; },
        .satellite_radii_km = [](int) { return vector3<double>{}; },
        .small_body_radii_km = [](int) { return vector3<double>{}; },
        .zoom_factor = [](int) { return 1.0f; },
        .terrain_height_under_view_m = [](int) { return 0.0; },
        .site_terrain_height_m = [](int, double, double) { return 0.0; },
        .globular_cluster_radius = [](int) { return 0.0; },
        .nearby_galaxy_size = [](int) { return 0.0; },
    };
}

inline planet_surface_services surfaces_drawing_nothing() {
    return {
        .draw_topography = [](TopoSphere*, const kvl_draw_struct&, int) {},
        .draw_body_ellipsoid = [](bool, const body_shading&, float, float, float, float) { return false; },
        .draw_sphere_mesh_shaded = [](int, const body_shading&, float, const float*, const float*,
                                      float) { return false; },
        .draw_rings = [](const body_shading&, const particle_ring&, unsigned) { return false; },
        .draw_ring_particles = [](const body_shading&, bool, const float*) { return false; },
        .update_ring_shadow_table = [](particle_ring&, const kvl_draw_struct&, const body_shading&) {},
        .set_hapke_uniforms = [](unsigned, int) { return false; },
        .draw_planet_shadows = [](const kvl_draw_struct&, int, double) {},
        .draw_satellite_shadows = [](const kvl_draw_struct&, int, double) {},
        .has_atmosphere = [](int) { return false; },
        .draw_atmosphere_shell = [](int, bool) {},
        .attenuation_to_point = [](const vector3<double>&, const vector3<double>&, const vector3<double>&,
                                   double, double, double, int) { return vector3<float>{}; },
        .draw_earth_glint = [](const kvl_draw_struct&, int, const float*) {},
        .topography_height = [](TopoSphere*, double, double) { return 0; },
        .find_places_of_object = [](const std::string&) -> Places* { return nullptr; },
        .draw_places_on_body = [](Places*, TopoSphere*, const camera_pose&, float, float, float, bool) {},
    };
}

// A black, clear sky: no atmosphere, full transmission, no eclipse.
inline planetarium_sky_services sky_answering_nothing() {
    return {
        .atmosphere_params = [](int, atmosphere_record&) { return false; },
        .scattered_light = [](const kvl_draw_struct&, const vector3<double>&, float, float,
                              float*) { return false; },
        .path_extinction =
            [](const vector3<double>&, const vector3<double>&, const atmosphere_record&, int, float) {
                return vector3<float>{1, 1, 1};
            },
        .shadow_reaches = [](const vector3<double>&, double, const vector3<double>&, double,
                             const vector3<double>&, double) { return false; },
        .disc_overlap_fraction = [](double, double) { return 0.0; },
        .moon_shadows = [](const kvl_draw_struct&, int, double) {},
        .planet_shadows = [](const kvl_draw_struct&, int, double) {},
        .satellite_shadows = [](const kvl_draw_struct&, int, double) {},
        .draw_planet_shaded = [](int, const body_shading&, float, const float*, const float*,
                                 float) { return false; },
    };
}

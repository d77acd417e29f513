#pragma once
// What the planet drawer asks of the surface, atmosphere and eclipse code and of the place names.
// Bound to their owners at start-up (app/joints.cpp); a test replaces entries for its own duration
// with seam_guard (core/seam.h). The shaded drawers answer false when they drew nothing, and the
// planet drawer then draws the plain lit sphere.
#include <string>

#include "core/matrix3.h"
#include "core/vector.h"

struct Places;
struct TopoSphere;
struct camera_pose;
struct kvl_draw_struct;
struct particle_ring;

// A body's drawing values for the shaded paths; vectors in world axes.
struct body_shading {
    vector3<double> dir;    // camera to body centre, unit
    double ratio = 0;       // radius / distance
    matrix3<double> mpw;    // body frame to world
    vector3<double> light;  // the direction the light travels
    double flattening = 0;
    unsigned normal_map = 0;
    vector3<float> color{1, 1, 1};  // of an untextured body
    bool planetarium = false;
};

struct planet_surface_services {
    // Topography patches with their level of detail, in the pass's frustum.
    void (*draw_topography)(TopoSphere* topography, const kvl_draw_struct& context, int detail) = nullptr;
    bool (*draw_body_ellipsoid)(bool hapke, const body_shading& body, float sx, float sy, float sz,
                                float texture_offset_deg) = nullptr;
    // The sphere mesh through planet program `variant` (1 ring-shadowed, 2 Hapke, else normal-mapped),
    // `texture_shift` in turns, linear light and sky colours, `size_angle` (degrees) the planetarium's
    // level of detail.
    bool (*draw_sphere_mesh_shaded)(int variant, const body_shading& body, float texture_shift,
                                    const float light_color[3], const float sky_color[3],
                                    float size_angle) = nullptr;
    // The body with its ring's shadow, without shaders.
    bool (*draw_rings)(const body_shading& body, const particle_ring& ring, unsigned texture) = nullptr;
    // The ring particles with the ring shader; `body_near` the planetarium's near pass.
    bool (*draw_ring_particles)(const body_shading& body, bool body_near,
                                const float light_color[3]) = nullptr;
    void (*update_ring_shadow_table)(particle_ring& ring, const kvl_draw_struct& view,
                                     const body_shading& body) = nullptr;
    // False while it has no parameters to set (the Hapke programs then draw black).
    bool (*set_hapke_uniforms)(unsigned program, int row) = nullptr;
    // With the body's model-view current (in the planetarium view the sky's, at `sky_distance`).
    void (*draw_planet_shadows)(const kvl_draw_struct& context, int index, double sky_distance) = nullptr;
    // Over a satellite scaled to its radii; the surface code skips a satellite with no eclipses.
    void (*draw_satellite_shadows)(const kvl_draw_struct& context, int index, double sky_distance) = nullptr;
    bool (*has_atmosphere)(int index) = nullptr;
    void (*draw_atmosphere_shell)(int index, bool outside) = nullptr;
    // The RGB attenuation of sunlight toward the camera over the Earth.
    vector3<float> (*attenuation_to_point)(const vector3<double>& camera, const vector3<double>& body,
                                           const vector3<double>& sun, double radius_m, double scale_height_m,
                                           double density, int samples) = nullptr;
    // The Sun's glint on planet `index` (the Earth) through the bound mask texture, in linear `color`.
    void (*draw_earth_glint)(const kvl_draw_struct& context, int index, const float color[3]) = nullptr;
    // Signed height in metres of the point, 0 without data.
    int (*topography_height)(TopoSphere* topography, double longitude, double latitude) = nullptr;
    Places* (*find_places_of_object)(const std::string& key) = nullptr;
    // With the view's local camera; `landing_horizontal` while LANDING is 0.
    void (*draw_places_on_body)(Places* places, TopoSphere* topography, const camera_pose& camera,
                                float screen_w, float screen_z, float label_size,
                                bool landing_horizontal) = nullptr;
};
extern planet_surface_services planet_surface_calls;

#pragma once
// What the planetarium body drawers ask of the atmosphere and eclipse code: the Earth's atmosphere
// record, the sky's colour and the extinction along a line of sight, how much of the Sun the Moon
// covers, the shadows laid over the Moon and the satellites, and the shaded planet sphere. Bound to
// their owners at start-up (app/joints.cpp); a test replaces entries with seam_guard (core/seam.h).
// An entry that answers false leaves the body on a black, clear sky.
#include "core/vector.h"

struct body_shading;
struct kvl_draw_struct;

// A body's atmosphere: radius and scale height in km, density at the ground.
struct atmosphere_record {
    double radius_km = 0;
    double scale_height_km = 0;
    double density = 0;
};

struct planetarium_sky_services {
    // Body key 2 the Earth, 3 Mars; false when the body has none.
    bool (*atmosphere_params)(int body, atmosphere_record& out) = nullptr;
    // Linear sky colour toward unit direction u (scene axes) seen from the current location on the
    // Earth: single scattering at `intensity`, plus the second term times `second` (ATMOSPHERE 2).
    bool (*scattered_light)(const kvl_draw_struct& draw, const vector3<double>& u, float intensity,
                            float second, float rgb[3]) = nullptr;
    // The transmission along u from `observer_m` (metres from the Earth's centre, scene axes) through
    // the shell from radius to radius + 10 scale heights, in `steps`, the optical depth times `factor`.
    vector3<float> (*path_extinction)(const vector3<double>& observer_m, const vector3<double>& u,
                                      const atmosphere_record& atmosphere, int steps, float factor) = nullptr;
    // Whether the penumbra cone of the occulter reaches the target (positions in parsecs, radii in km).
    bool (*shadow_reaches)(const vector3<double>& occulter, double occulter_radius,
                           const vector3<double>& source, double source_radius, const vector3<double>& target,
                           double target_radius) = nullptr;
    // The fraction of a disc of radius 1 covered by a disc of radius `ratio` whose centre lies
    // `separation` away (both in units of the first radius).
    double (*disc_overlap_fraction)(double ratio, double separation) = nullptr;
    // The shadows of the Moon's eclipse list over its disc at drawing radius `radius`.
    void (*moon_shadows)(const kvl_draw_struct& draw, int moon, double radius) = nullptr;
    // The shadows of a planet's eclipse list over its sphere on the sky at `radius` (the sky's frame
    // current).
    void (*planet_shadows)(const kvl_draw_struct& draw, int planet, double radius) = nullptr;
    // The same for a satellite.
    void (*satellite_shadows)(const kvl_draw_struct& draw, int satellite, double radius) = nullptr;
    // The planet sphere by the shaded-sphere program `variant` (0 plain, 1 ring shadow, 2 Hapke) with
    // the light colour and the linear sky colour added, its level of detail from the view angle
    // `size_angle` (degrees); false when nothing was drawn.
    bool (*draw_planet_shaded)(int variant, const body_shading& body, float texture_shift,
                               const float light[3], const float sky[3], float size_angle) = nullptr;
};
extern planetarium_sky_services planetarium_sky_calls;

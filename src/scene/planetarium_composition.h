#pragma once
// The planetarium world of one view: the night sky (unless the Sun is up over the Earth's
// atmosphere), the solar-system bodies back to front, the daylight sky, the bodies that show in front
// of it, the subtitles and the ground with its compass. Main thread, context current, under the scene
// lock, with the camera's model-view loaded.
#include "gfx/kvl_draw_struct.h"

// The layers, owned by other subsystems. app/joints.cpp binds them; a null entry draws nothing, and
// a null shadow test reports no shadow. Each layer that tests its own switches is called
// unconditionally; the others are gated here.
struct planetarium_view_services {
    void (*milkyway_layer)(const kvl_draw_struct&) = nullptr;
    // The same kept off the pixels where the depth buffer is nearer than 1.
    void (*milkyway_layer_masked)(const kvl_draw_struct&) = nullptr;
    void (*constellation_boundaries)(const kvl_draw_struct&) = nullptr;
    void (*constellation_illustrations)(const kvl_draw_struct&) = nullptr;
    void (*constellation_lines)(const kvl_draw_struct&) = nullptr;
    void (*asterisms)(const kvl_draw_struct&) = nullptr;
    void (*celestial_grid)(const kvl_draw_struct&) = nullptr;
    void (*ecliptic_grid)(const kvl_draw_struct&) = nullptr;
    void (*galactic_grid)(const kvl_draw_struct&) = nullptr;
    void (*horizon_grid)(const kvl_draw_struct&) = nullptr;
    void (*constellation_names)(const kvl_draw_struct&) = nullptr;
    void (*asterism_names)(const kvl_draw_struct&) = nullptr;
    void (*star_names)(const kvl_draw_struct&) = nullptr;
    // The star sprites; blending, texture and depth writes set by the caller.
    void (*stars)(const kvl_draw_struct&) = nullptr;
    unsigned (*star_texture)() = nullptr;
    // Whether the penumbra cone of the occulter reaches the target (positions in parsecs, radii in km).
    bool (*shadow_reaches)(const vector3<double>& occulter, double occulter_radius,
                           const vector3<double>& source, double source_radius, const vector3<double>& target,
                           double target_radius) = nullptr;
    void (*sky_from_ground)(const kvl_draw_struct&, double radius) = nullptr;
    void (*subtitles)(const kvl_draw_struct&) = nullptr;
    // Inside the observer's local frame, scaled by the drawing radius.
    void (*compass)(const camera_state& camera) = nullptr;
    // The pixels the compass's ground will cover opaquely, into the depth buffer at a depth; false
    // when there are none. In the compass's frame.
    bool (*ground_footprint)(const camera_state& camera, float depth) = nullptr;
};
extern planetarium_view_services planetarium_view_calls;

inline constexpr double PLANETARIUM_DRAWING_RADIUS = 1.0;

void draw_planetarium_view(const kvl_draw_struct& draw);

// The daylight test: the Sun above the geometric horizon of the current location, seen from an
// observer on the Earth with an atmosphere, and no Moon's shadow on the Earth (with ECLIPSE_DISP on).
bool planetarium_daylight(const kvl_draw_struct& draw);
// Altitude (radians) of a scene position above the horizon of the current location on the target.
double altitude_above_horizon(const kvl_draw_struct& draw, const vector3<double>& position);

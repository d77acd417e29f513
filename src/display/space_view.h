#pragma once
// The 3-D world of one space view: a far pass, a depth clear and a near pass, each on its own copy
// of the view's drawing context, with the background layers, the orbit curves and the pass's part
// of the draw list in a fixed order. Main thread, context current, under the scene lock.
#include "gfx/kvl_draw_struct.h"

// The layers of the passes that live above the scene, bound at start-up. Each layer that tests its
// own switches is called unconditionally; the others are gated here.
struct space_view_services {
    void (*clear_milky_way_drawn_flag)() = nullptr;
    void (*milkyway_layer)(const kvl_draw_struct&) = nullptr;
    void (*celestial_grid)(const kvl_draw_struct&) = nullptr;
    void (*galactic_grid)(const kvl_draw_struct&) = nullptr;
    void (*ecliptic_grid)(const kvl_draw_struct&) = nullptr;
    void (*constellation_lines)(const kvl_draw_struct&) = nullptr;
    void (*constellation_boundaries)(const kvl_draw_struct&) = nullptr;
    void (*constellation_illustrations)(const kvl_draw_struct&) = nullptr;
    void (*constellation_names)(const kvl_draw_struct&) = nullptr;
    void (*asterisms)(const kvl_draw_struct&) = nullptr;
    void (*asterism_names)(const kvl_draw_struct&) = nullptr;
    void (*spacecraft_trajectories)(const kvl_draw_struct&) = nullptr;
    void (*qso_point_cloud)(const kvl_draw_struct&, float base_size) = nullptr;
    void (*galaxy_point_cloud)(const kvl_draw_struct&, float base_size) = nullptr;
    void (*orbits)(const kvl_draw_struct&) = nullptr;
    // The background textures; 0 for none.
    unsigned (*galactic_center_texture)() = nullptr;
    unsigned (*cmb_texture)() = nullptr;
};
extern space_view_services space_view_calls;

// With the camera's model-view loaded (eye at the origin, world axes turned into eye axes).
void draw_space_view(const kvl_draw_struct& draw);
void draw_space_view_far(kvl_draw_struct& draw);
void draw_space_view_near(kvl_draw_struct& draw);
// Clears the depth buffer between the passes.
void clear_depth_buffer();

#pragma once
// Mapping a draw window's layout (y down) onto an output of some pixel size (y up), and the layout
// step every resize runs. Products are formed in 64 bits; an empty region maps to nothing.
#include "display/display_layout.h"

struct layout_mapping {
    int width = 0, height = 0;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return width <= 0 || height <= 0 || x1 <= x0 || y1 <= y0; }
};

layout_mapping make_layout_mapping(const kvl_draw_window& draw_window, int width, int height);
// The area's pixel rectangle; all zero for an empty mapping.
int_rect map_area(const layout_mapping& m, const int_rect& area);
// The current aspect, every window's pixel rectangle and its button groups.
void layout_scene(kvl_scene& scene, const layout_mapping& m);
// The client size stored and every scene laid out; nothing for an empty size or layout.
void layout_draw_window(kvl_draw_window& draw_window, int width, int height);
// The largest square centred in the rectangle (x, y, side).
int_rect centred_square(const int_rect& r);

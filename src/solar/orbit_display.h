#pragma once
// Whether and how strongly a curve of the curve list is drawn: the display switches and the
// selection decide whether, the apparent size and the view's scale by owner kind how strongly.
#include "core/space_curves.h"

struct kvl_draw_struct;

// Fade factor in 0 .. 1: orbits fade in as the view's scale reaches their size and out as they
// shrink below a few degrees.
float calc_orbit_fade(const kvl_draw_struct& view, const space_curve& curve);
bool is_orbit_visible(const space_curve& curve);
// The fade of a curve owned by `owner` (a satellite's orbit, a scale line), for its label.
float orbit_fade_of_owner(const kvl_draw_struct& view, const kvl_object& owner);

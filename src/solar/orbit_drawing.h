#pragma once
// The curves of the curve list drawn into a space view as line strips, under space_curve_lock.
// Main thread, context current, inside both passes of the view.
#include "core/space_curves.h"

struct kvl_draw_struct;

// Every curve the switches and the selection show, in list order.
void draw_orbits(const kvl_draw_struct& view);
// One curve: faded by calc_orbit_fade (nothing below 0.05), its width kept at the reference pixel
// size, closed back to its first point or, when open, faded out over its first and last segment.
void draw_space_curve(const kvl_draw_struct& view, const space_curve& curve, bool closed);

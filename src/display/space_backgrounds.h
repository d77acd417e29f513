#pragma once
// The backgrounds of the space view: the CMB sphere about the world origin, seen as two halves
// around the deep-sky point clouds, and the galactic-centre background about the eye. Main thread,
// context current.
#include "gfx/kvl_draw_struct.h"

// Opacity of the CMB at the observer's distance from the origin: none inside FadeR1 of its radius,
// the Brightness setting from FadeR2.
float cmb_opacity(double observer_distance);
// Opacity of the galactic-centre background at the eye's distance from the galactic centre: full up
// to 2000 parsecs, gone from 3000.
float galactic_center_background_opacity(double distance);

// First half with clockwise fronts at the full opacity, the second with counter-clockwise fronts at
// half of it. Nothing without the CMB texture.
void draw_cmb_half(const kvl_draw_struct& draw, bool first);
void draw_galactic_center_background(const kvl_draw_struct& draw);

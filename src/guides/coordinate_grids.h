#pragma once
// The celestial, galactic and ecliptic grids with their number labels. In the planetarium view they
// lie just outside the unit sphere around the eye; in the space view on the far sphere around it,
// and the ecliptic grid there is a fading 100 AU cross and square about the Sun.
#include "core/matrix3.h"
#include "gfx/kvl_draw_struct.h"

inline constexpr const char* DEGREE_SIGN = "\xC2\xB0";

// Sets the colour of a built-in grid or ground key; false, and nothing drawn for that layer, when a
// colour list has removed it from the table.
bool use_grid_color(const char* key);
// The space-view ecliptic cross's opacity at a view scale (parsecs): 1 up to 200 AU, 0 from 1000 AU.
float ecliptic_cross_fade(double view_scale);
// Grid coordinates to the scene frame: the equator tilted by the stored obliquity, and the galactic
// frame.
matrix3<float> celestial_grid_matrix();
matrix3<float> galactic_grid_matrix();
// The coordinate grids of the views, each when its switch is on.
void draw_celestial_grid(const kvl_draw_struct& context);
void draw_galactic_grid(const kvl_draw_struct& context);
void draw_ecliptic_grid(const kvl_draw_struct& context);

#pragma once
// Coordinate grids on the unit sphere: 12 meridians every 30 degrees and 11 parallels every 15
// degrees of polar angle, as separate line segments in the current GL matrix, and the label
// placement shared by every grid label and compass letter.
#include <string_view>

#include "core/matrix3.h"

// M turns grid coordinates into the frame being drawn.
void draw_sphere_grid(const matrix3<float>& m);
// The text anchored at longitude alpha + 90 and latitude tau (degrees) of the current frame, at
// radius r, drawn upright at size s with the glyph font.
void place_grid_label(float alpha, float tau, float r, float s, std::string_view text);

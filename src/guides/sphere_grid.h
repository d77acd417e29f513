#pragma once
// Coordinate grids on the unit sphere: 12 meridians every 30 degrees and 11 parallels every 15
// degrees of polar angle, as separate line segments in the current GL matrix, and the label
// placement shared by every grid label and compass letter.
#include <string_view>
#include <vector>

#include "core/matrix3.h"
#include "gfx/kvl_draw_struct.h"

// M turns grid coordinates into the frame being drawn; pairs of vertices, one per segment, leaving
// out the segments wholly under the planetarium ground.
void sphere_grid_segments(const kvl_draw_struct& context, const matrix3<float>& m,
                          std::vector<vector3<float>>& out);
void draw_sphere_grid(const kvl_draw_struct& context, const matrix3<float>& m);
// The printf-style text drawn at the current origin with the glyph font, under the font lock.
void print_text(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The text anchored at longitude alpha + 90 and latitude tau (degrees) of the current frame, at
// radius r, drawn upright at size s with the glyph font.
void place_grid_label(float alpha, float tau, float r, float s, std::string_view text);
// The same for a number followed by `suffix`.
void place_grid_number(float alpha, float tau, float r, float s, int number, const char* suffix);

#pragma once
// The strip of eight glow sprites that stars and planet icons are drawn with.
#include <vector>

#include "core/vector.h"
#include "gfx/image.h"

// The sprites' colours, red, green, blue.
extern const float glow_colors[8][3];

// Makes the image 8n x n RGBA: sprite s fills columns s n .. s n + n - 1. Each colour component has
// its own core radius (full intensity) and outer radius, both proportional to (c / max component)^
// color_exponent; between them the intensity falls as t^falloff_exponent, sRGB-encoded. Alpha is
// the sum of the three intensities, at most 1. An image of that exact shape keeps its buffer.
void make_glow_texture(image& im, int n, float color_exponent, float falloff_exponent);
// The same for any list of linear colours: one n x n sprite per colour, side by side.
void make_glow_texture(image& im, const std::vector<vector3<float>>& colors, int n, float color_exponent,
                       float falloff_exponent);

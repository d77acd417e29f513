#pragma once
// The scale squares of the space view: squares of 10^i metres about the target, facing the eye,
// shown while their size is near the target distance, with captions "10^i m". Main thread, context
// current.
#include "gfx/kvl_draw_struct.h"

inline constexpr int SCALE_SQUARE_COUNT = 28;

// Opacity of a square whose side is `ratio` times the eye's distance from the target: none outside
// 0.01 .. 5, 0.9 inside, fading in up to 0.05 and out from 4.4.
float scale_square_opacity(float ratio);

void draw_scale_square(const kvl_draw_struct& draw);

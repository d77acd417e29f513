#pragma once
// The S-star sprite: one camera-facing quad of the colour-sprite strip. Main thread, context current.
#include "core/vector.h"

struct kvl_draw_struct;

// The quad of half size `half_size` around `centre` (relative to the eye) in the cell of `color_class`.
void draw_star_sprite(const kvl_draw_struct& view, const vector3<float>& centre, float half_size,
                      int color_class);
struct kvl_object;
void draw_s_star(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);

#pragma once
// The S-star sprite: one camera-facing quad of the colour-sprite strip. Main thread, context current.
struct kvl_draw_struct;
struct kvl_object;
void draw_s_star(const kvl_draw_struct& draw, int index, const kvl_object& entry, bool reset);

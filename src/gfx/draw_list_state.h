#pragma once
// The GL state around the draw list's entries: saved and restored around a pass, reset between
// entries of different kinds, and the grey point marker of a small object. Main thread, context current.
#include "core/vector.h"

struct kvl_draw_struct;

// All attribute bits pushed; popped again with texturing off.
void push_draw_list_state();
void pop_draw_list_state();
// Texturing, blending and lighting off, depth writes and test on, blending by source alpha.
void reset_draw_list_state();
// A grey point of angular size 0.0018 at `offset` (camera-relative), additive when asked; nothing
// for an offset at the eye.
void draw_point_marker(const kvl_draw_struct& draw, const vector3<double>& offset, float fade, bool additive);

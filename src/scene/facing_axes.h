#pragma once
// Camera-facing billboard axes, which the draw lists store in the records of stars, minor bodies
// and nearby galaxies.
#include "core/vector.h"
#include "gfx/kvl_draw_struct.h"

// a = unit(camera up x d), b = a x d. Left as they are for a zero direction or one along the
// camera's up.
void facing_axes(const kvl_draw_struct& draw, const vector3<double>& direction, vector3<float>& a,
                 vector3<float>& b);

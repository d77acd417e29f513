#pragma once
// The 3-D world of one space view: a far pass, a depth clear and a near pass, each on its own copy
// of the view's drawing context, with the background layers, the orbit curves and the pass's part
// of the draw list in a fixed order. Main thread, context current, under the scene lock.
#include "gfx/kvl_draw_struct.h"

// With the camera's model-view loaded (eye at the origin, world axes turned into eye axes).
void draw_space_view(const kvl_draw_struct& draw);
void draw_space_view_far(kvl_draw_struct& draw);
void draw_space_view_near(kvl_draw_struct& draw);
// Clears the depth buffer between the passes.
void clear_depth_buffer();

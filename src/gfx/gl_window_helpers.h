#pragma once
// Switching the context on and off, vertical sync, and the bracket around 2-D overlay drawing.
#include "platform/gl_context.h"

// False when there is no context. With a window the context becomes current on it; without one
// the calling thread's current context is released.
bool make_context_current(gl_context_handle context, window_handle window);

// 1 or 0 through swap_interval_fn; nothing when the driver does not let the interval be set.
void set_vsync(bool on);

// The 2-D bracket: saves the texture, enable and viewport state, sets a pixel orthographic
// projection on the current viewport (x, y, w, h): left x, right x + w, and with top_down the y axis
// running down from the top edge (pixel (0, 0) at the top left), else up from the bottom edge;
// near -1, far 1. The model-view matrix becomes the identity and stays selected; depth test, face
// culling and lighting are off. end_2d_overlay restores all of it.
void begin_2d_overlay(bool top_down);
// The top-down bracket on the current viewport, then the viewport becomes the given rectangle.
void begin_2d_overlay_viewport(int x, int y, int width, int height);
// The bracket with these orthographic bounds in place of the viewport's.
void begin_2d_overlay_rect(double left, double right, double bottom, double top);
void end_2d_overlay();

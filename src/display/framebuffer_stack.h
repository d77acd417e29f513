#pragma once
// The off-screen targets being drawn into, innermost last. Popping the last one binds again what was
// bound when the first was pushed (the window, or a capture's own target). Main thread.
#include <vector>

#include "gfx/frame_buffer.h"

extern std::vector<const gl_frame_buffer*> framebuffer_stack;

// A null frame buffer does nothing.
void push_framebuffer(const gl_frame_buffer* frame_buffer);
// Nothing on an empty stack.
void pop_framebuffer();

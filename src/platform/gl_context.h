#pragma once
// The OpenGL context of a window: compatibility profile (immediate mode, display lists and the
// fixed-function state next to GLSL), double-buffered RGBA8, the deepest depth buffer the driver
// offers up to 32 bits, no stencil. Windows made with opengl set get this pixel format. The context
// is made current only on the main thread; the extension loader is started by the GL set-up once
// the context is current.
#include "platform/window.h"

struct platform_gl_context;
using gl_context_handle = platform_gl_context*;

// Null, with the reason in platform_error(), when the window has no GL pixel format or the driver
// gives no context. The new context is left current on the calling thread.
gl_context_handle create_gl_context(window_handle window);
void delete_gl_context(gl_context_handle context);

// A null context releases the current one.
bool make_gl_current(window_handle window, gl_context_handle context);
void release_gl_current();
// Whether the calling thread has a current GL context: GL objects are deleted only then.
bool gl_context_is_current();
void swap_gl_buffers(window_handle window);
// 1 waits for vertical sync, 0 does not. False when the driver does not let it be set (under Xvfb,
// for one); the driver's own interval then stays.
bool set_swap_interval(int interval);

struct gl_context_info {
    int major_version = 0, minor_version = 0;
    bool compatibility_profile = false;
    bool double_buffered = false;
    int depth_bits = 0;
    int stencil_bits = 0;
    int color_bits = 0;  // red + green + blue
    int alpha_bits = 0;
};
// What the driver gave the current context.
gl_context_info current_gl_context_info();

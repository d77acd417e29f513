#pragma once
// The program's one window and GL context, and what the driver tells about itself once the context exists.
// Written on the main thread (the window's size whenever it changes, the rest during start-up) and
// read everywhere afterwards.
#include <atomic>
#include <string>

#include "platform/gl_context.h"
#include "platform/window.h"

// The process's one visible window, set by the shell when it creates it.
extern std::atomic<window_handle> main_window;
extern gl_context_handle main_gl_context;  // null until created, or when creation failed
extern std::string gl_version_string;      // GL_VERSION, for the about box
// A frame is being drawn with the context; work that needs the context waits for its end.
extern std::atomic<bool> render_in_progress;

struct client_size {
    int width = 0, height = 0;
};
// The drawing area: stand-alone the client size after every resize, in network mode the size of
// the display rectangle at window creation. Written by the shell on the main thread, read by the
// drawing there.
extern client_size window_size;
// The window manager is resizing the window; the shell's window procedure sets it, main thread only.
extern bool window_sizing;

// Sets the swap interval (1 waits for vertical sync); null when the driver does not let it be set
// (under Xvfb, for one), in which case the driver's own interval stays.
using swap_interval_function = bool (*)(int interval);
extern swap_interval_function swap_interval_fn;

extern bool fbo_supported;  // the driver offers "GL_ARB_framebuffer_object"
// The largest off-screen image: both halves hold the driver's largest renderbuffer side.
struct framebuffer_size_limit {
    int width = 0;
    int height = 0;
};
extern framebuffer_size_limit max_framebuffer_size;

// Creates the context on a window made with the program's pixel format (platform/gl_context.h
// picks it when the window is created: RGBA with 24 colour bits, the deepest depth buffer up to 32
// bits, double buffered, no stencil) and stores it in `context`, null when there is none. True
// when the context was obtained; it is then current on the calling thread.
bool choose_default_pixel_format(gl_context_handle& context, window_handle window);

// Deletes main_gl_context once, at shutdown, while the display still exists.
void delete_main_gl_context();

// Loads the GL entry points and extension flags for the current context. False when the loader
// could not read the context's version (no context current).
bool init_gl_extensions();

// Looks whether the driver lets the swap interval be set; when it does, keeps swap_interval_fn and
// leaves vertical sync off (interval 0) until a caller sets another. (The platform's
// set_swap_interval(int) sets an interval.)
void set_swap_interval();
// fbo_supported and max_framebuffer_size from the current context.
void check_fbo_support();

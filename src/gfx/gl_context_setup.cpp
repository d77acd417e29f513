#include "gfx/gl_context_setup.h"

#include <GL/glew.h>

// Written by the main thread when it makes the window, read by redraw requests on any thread; atomic.
std::atomic<window_handle> main_window{nullptr};
gl_context_handle main_gl_context = nullptr;
std::string gl_version_string;
// Set and cleared by the main thread around a frame, read by threads that wait for the context; atomic.
std::atomic<bool> render_in_progress{false};
client_size window_size;
bool window_sizing = false;
swap_interval_function swap_interval_fn = nullptr;
bool fbo_supported = false;
framebuffer_size_limit max_framebuffer_size;

bool choose_default_pixel_format(gl_context_handle& context, window_handle window) {
    context = create_gl_context(window);
    return context != nullptr;
}

void delete_main_gl_context() {
    if (!main_gl_context) return;
    release_gl_current();
    delete_gl_context(main_gl_context);
    main_gl_context = nullptr;
}

bool init_gl_extensions() {
    if (!gl_context_is_current()) return false;
    return glewInit() == GLEW_OK;
}

void set_swap_interval() {
    const swap_interval_function platform_interval = &::set_swap_interval;
    swap_interval_fn = platform_interval(0) ? platform_interval : nullptr;
}

void check_fbo_support() {
    fbo_supported = GLEW_ARB_framebuffer_object;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
    max_framebuffer_size = {largest, largest};
}

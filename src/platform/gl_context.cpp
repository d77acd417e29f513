/*
 * Wraps SDL's GL context in a platform_gl_context handle allocated with new and freed by
 * delete_gl_context. set_gl_pixel_format sets SDL's GL attributes, which a window is created with,
 * so it must run before a window flagged for OpenGL is made. A context then needs such a window,
 * and making one current needs both to still exist. current_gl_context_info reads the version
 * string and SDL's attribute values of whatever context is current.
 */
#include "platform/gl_context.h"

#include <GL/gl.h>

#include <cstdio>

#include "platform/window_internal.h"

struct platform_gl_context {
    SDL_GLContext sdl = nullptr;
};

void set_gl_pixel_format(int depth_bits) {
    // Reset first, so attributes from an earlier call or elsewhere do not carry into this format.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth_bits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

gl_context_handle create_gl_context(window_handle window) {
    // A window created without SDL_WINDOW_OPENGL cannot take a context, so this fails before
    // asking SDL.
    if (!window_exists(window) || !(SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_OPENGL)) {
        set_platform_error("cannot create a GL context: the window has no GL pixel format");
        return nullptr;
    }
    SDL_GLContext sdl = SDL_GL_CreateContext(window->sdl);
    if (!sdl) {
        set_platform_error(std::string("cannot create a GL context: ") + SDL_GetError());
        return nullptr;
    }
    return new platform_gl_context{sdl};
}

void delete_gl_context(gl_context_handle context) {
    if (!context) return;
    SDL_GL_DeleteContext(context->sdl);
    delete context;
}

bool make_gl_current(window_handle window, gl_context_handle context) {
    if (!context) {
        release_gl_current();
        return true;
    }
    if (!window_exists(window)) return false;
    // A window that has gone fails here rather than passing a dead SDL window to SDL.
    return SDL_GL_MakeCurrent(window->sdl, context->sdl) == 0;
}

void release_gl_current() {
    // Skipped when video has not started, so no SDL GL call runs without it.
    if (video_ready()) SDL_GL_MakeCurrent(nullptr, nullptr);
}

bool gl_context_is_current() {
    return video_ready() && SDL_GL_GetCurrentContext() != nullptr;
}

void swap_gl_buffers(window_handle window) {
    if (window_exists(window)) SDL_GL_SwapWindow(window->sdl);
}

bool set_swap_interval(int interval) {
    // Applies to the context current on the calling thread.
    return SDL_GL_SetSwapInterval(interval) == 0;
}

gl_context_info current_gl_context_info() {
    gl_context_info info;
    // With no current context every field keeps its zero default.
    if (!SDL_GL_GetCurrentContext()) return info;
    // "4.6.0 ..." gives 4 and 6; a string that does not start with digits leaves 0.0, which the
    // check below treats as compatibility.
    if (const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
        std::sscanf(version, "%d.%d", &info.major_version, &info.minor_version);
    // Before 3.2 every context is what later versions call the compatibility profile.
    info.compatibility_profile = true;
    // The version packed as one number: 3.1 gives 31 and 4.6 gives 46, so only 3.2 and later ask
    // GL for the profile mask.
    if (info.major_version * 10 + info.minor_version >= 32) {
        GLint mask = 0;
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
        info.compatibility_profile = (mask & GL_CONTEXT_COMPATIBILITY_PROFILE_BIT) != 0;
    }
    int value = 0, red = 0, green = 0, blue = 0;
    // Read back from SDL for the current context, which can differ from what set_gl_pixel_format
    // asked for.
    SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value);
    info.double_buffered = value != 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &info.depth_bits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &info.stencil_bits);
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &info.alpha_bits);
    info.color_bits = red + green + blue;
    return info;
}

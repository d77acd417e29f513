#include "platform/window_pixels.h"

#include <algorithm>

#include "platform/window_internal.h"

namespace {

struct gl_restore {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    gl_restore() = default;
    gl_restore(const gl_restore&) = delete;
    gl_restore& operator=(const gl_restore&) = delete;
    ~gl_restore() {
        if (context && SDL_GL_GetCurrentContext() != context) SDL_GL_MakeCurrent(window, context);
    }
};

}  // namespace

bool show_window_pixels(window_handle window, const uint8_t* bgr, int width, int height, int stride) {
    if (!window_exists(window) || !bgr || width <= 0 || height <= 0 || stride < 3 * width) return false;
    // SDL may back a window surface with a GL renderer of its own, which makes its context current;
    // the caller's context (textures loading behind the splash) must stay current.
    const gl_restore keep_context;
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdl);
    if (!surface) {
        set_platform_error(std::string("the window has no surface: ") + SDL_GetError());
        return false;
    }
    const int rows = std::min(height, surface->h);
    const int columns = std::min(width, surface->w);
    if (SDL_LockSurface(surface) != 0) return false;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* source = bgr + int64_t(height - 1 - y) * stride;
        uint8_t* target = static_cast<uint8_t*>(surface->pixels) + int64_t(y) * surface->pitch;
        SDL_ConvertPixels(columns, 1, SDL_PIXELFORMAT_BGR24, source, stride, surface->format->format, target,
                          surface->pitch);
    }
    SDL_UnlockSurface(surface);
    return SDL_UpdateWindowSurface(window->sdl) == 0;
}

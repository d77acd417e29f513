#include "platform/window_pixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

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
    // The rows turned top-down first, so that the whole picture converts in one call; the buffer is
    // kept for the next picture.
    thread_local std::vector<uint8_t> top_down;
    top_down.resize(size_t(rows) * size_t(3 * columns));
    for (int y = 0; y < rows; ++y)
        std::memcpy(top_down.data() + size_t(y) * size_t(3 * columns), bgr + int64_t(height - 1 - y) * stride,
                    size_t(3 * columns));
    if (SDL_LockSurface(surface) != 0) return false;
    const int converted =
        SDL_ConvertPixels(columns, rows, SDL_PIXELFORMAT_BGR24, top_down.data(), 3 * columns,
                          surface->format->format, surface->pixels, surface->pitch);
    SDL_UnlockSurface(surface);
    if (converted != 0) return false;
    return SDL_UpdateWindowSurface(window->sdl) == 0;
}

/*
 * Keeps the registry of live SDL windows and wraps SDL2 video calls that create, place, style and
 * query them. create_window starts video on demand through ensure_video, makes the SDL window,
 * registers it under the registry lock and then sends the create message; destroy_window sends the
 * destroy message first, then unregisters the window, drops its queued messages and frees it. Most
 * functions that take a handle look it up in the registry first, so a handle to a destroyed window
 * becomes a no-op or an empty result. Failure reasons go into one mutex-guarded string that
 * platform_error reads.
 */
#include "platform/window.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/input_time.h"
#include "platform/messages.h"
#include "platform/window_internal.h"
#include "platform/x_errors.h"

namespace {

// Holds every window from create_window until destroy_window removes it; the lock guards the
// vector and each window's paint_pending flag, and alive searches linearly without locking, so
// callers must already hold the lock.
struct window_registry {
    std::mutex lock;
    std::vector<window_handle> windows;

    bool alive(window_handle window) const {
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }
};

// Allocated once and never deleted, so it is never destroyed at exit and code running in other
// static destructors still finds it.
window_registry& registry() {
    static window_registry* r = new window_registry;
    return *r;
}

// Guards last_error, which any thread may set or read.
std::mutex error_lock;
std::string last_error;
// Changed by show_cursor on the main thread and in the network window's handler; atomic.
std::atomic<int> cursor_count{0};

// The deepest depth buffer first: under Xvfb or an older driver a 32-bit visual may be missing.
constexpr int depth_choices[] = {32, 24, 16};

// Sizes are clamped to at least 1, so an empty or inverted rectangle still gives a 1x1 window; the
// result is null on failure with the reason left in SDL_GetError for the caller.
SDL_Window* create_sdl_window(const window_params& params) {
    Uint32 flags = params.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    flags |= params.kind == window_kind::framed ? SDL_WINDOW_RESIZABLE
                                                : SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
    const int width = std::max(1, params.rect.width()), height = std::max(1, params.rect.height());
    if (!params.opengl)
        return SDL_CreateWindow(params.title.c_str(), params.rect.left, params.rect.top, width, height,
                                flags);
    // Each depth sets the GL attributes before its own attempt: when the 32-bit window cannot be
    // made, 24 and then 16 are tried.
    for (int depth : depth_choices) {
        set_gl_pixel_format(depth);
        if (SDL_Window* window = SDL_CreateWindow(params.title.c_str(), params.rect.left, params.rect.top,
                                                  width, height, flags | SDL_WINDOW_OPENGL))
            return window;
    }
    return nullptr;
}

// Null for a handle not in the registry; the lock is released before the pointer is used, which
// relies on windows being destroyed only on the thread that uses them.
SDL_Window* sdl_of(window_handle window) {
    return window_exists(window) ? window->sdl : nullptr;
}

}  // namespace

bool video_ready() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

bool ensure_video() {
    if (video_ready()) return true;
    // Only a real display: SDL would otherwise fall back to an invisible off-screen driver. An
    // SDL_VIDEODRIVER set in the environment still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    // Windows keeps the screen saver unless asked, and the network role closes by its own message.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Window pixels (the splash) go straight to the display: a GL renderer behind the window surface
    // would cost a context of its own and its shader compilation for one picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The X error handlers and input timing are installed once, since every later call returns
    // early through video_ready.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        install_x_error_handlers();
        start_input_times();
        return true;
    }
    set_platform_error(std::string("no display: ") + SDL_GetError());
    return false;
}

void set_platform_error(std::string text) {
    std::lock_guard guard(error_lock);
    last_error = std::move(text);
}

std::string platform_error() {
    std::lock_guard guard(error_lock);
    return last_error;
}

// Maps the window ID carried by an SDL event back to its handle; null for a window already
// destroyed.
window_handle find_window(uint32_t sdl_id) {
    std::lock_guard guard(registry().lock);
    for (window_handle window : registry().windows)
        if (window->sdl_id == sdl_id) return window;
    return nullptr;
}

// A copy taken under the lock, so the caller can iterate without holding it while windows come and
// go.
std::vector<window_handle> live_windows() {
    std::lock_guard guard(registry().lock);
    return registry().windows;
}

bool window_exists(window_handle window) {
    std::lock_guard guard(registry().lock);
    return window && registry().alive(window);
}

window_procedure procedure_of(window_handle window) {
    std::lock_guard guard(registry().lock);
    return window && registry().alive(window) ? window->procedure : nullptr;
}

void mark_paint_pending(window_handle window) {
    std::lock_guard guard(registry().lock);
    if (window && registry().alive(window)) window->paint_pending = true;
}

// Returns the first flagged window in creation order and clears its flag; repeated calls hand out
// each pending window once.
window_handle take_paint_pending() {
    std::lock_guard guard(registry().lock);
    for (window_handle window : registry().windows)
        if (window->paint_pending) {
            window->paint_pending = false;
            return window;
        }
    return nullptr;
}

window_handle create_window(const window_params& params, window_procedure procedure) {
    if (!ensure_video()) return nullptr;
    SDL_Window* sdl = create_sdl_window(params);
    if (!sdl) {
        set_platform_error(std::string("cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    // Registered before the create message so the procedure can already pass the handle to the
    // other functions; the message is sent outside the lock because std::mutex is not recursive
    // and the procedure may call registry functions.
    auto* window = new platform_window;
    window->sdl = sdl;
    window->sdl_id = SDL_GetWindowID(sdl);
    window->procedure = procedure;
    {
        std::lock_guard guard(registry().lock);
        registry().windows.push_back(window);
    }
    remember_normal_rect(window);
    message create;
    create.window = window;
    create.kind = message_kind::create;
    if (procedure) procedure(window, create);
    return window;
}

void destroy_window(window_handle window) {
    if (!window_exists(window)) return;
    // The destroy message goes out while the window is still registered, so the procedure may
    // still use the handle; only afterwards does every handle function treat it as gone.
    window_procedure procedure = procedure_of(window);
    message destroy;
    destroy.window = window;
    destroy.kind = message_kind::destroy;
    if (procedure) procedure(window, destroy);
    {
        std::lock_guard guard(registry().lock);
        std::erase(registry().windows, window);
    }
    drop_messages_for(window);
    SDL_DestroyWindow(window->sdl);
    delete window;
}

void show_window(window_handle window, show_command command) {
    SDL_Window* sdl = sdl_of(window);
    if (!sdl) return;
    switch (command) {
    case show_command::hide:
        SDL_HideWindow(sdl);
        break;
    case show_command::show:
        SDL_ShowWindow(sdl);
        break;
    // Restore also shows the window, so a hidden window that is restored becomes visible.
    case show_command::restore:
        SDL_RestoreWindow(sdl);
        SDL_ShowWindow(sdl);
        break;
    case show_command::maximize:
        SDL_MaximizeWindow(sdl);
        break;
    case show_command::minimize:
        SDL_MinimizeWindow(sdl);
        break;
    }
}

// Right and bottom are exclusive: position (10, 20) with size 640x480 gives {10, 20, 650, 500}; an
// empty rectangle for a window that is gone.
window_rect get_window_rect(window_handle window) {
    SDL_Window* sdl = sdl_of(window);
    if (!sdl) return {};
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(sdl, &x, &y);
    SDL_GetWindowSize(sdl, &width, &height);
    return {x, y, x + width, y + height};
}

void set_window_rect(window_handle window, const window_rect& rect) {
    SDL_Window* sdl = sdl_of(window);
    if (!sdl) return;
    SDL_SetWindowPosition(sdl, rect.left, rect.top);
    SDL_SetWindowSize(sdl, std::max(1, rect.width()), std::max(1, rect.height()));
    remember_normal_rect(window);
}

bool is_window_maximized(window_handle window) {
    SDL_Window* sdl = sdl_of(window);
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MAXIMIZED) != 0;
}

// Records only while neither maximised nor minimised, so normal_rect keeps the restored geometry
// while the window is maximised.
void remember_normal_rect(window_handle window) {
    SDL_Window* sdl = sdl_of(window);
    if (sdl && !(SDL_GetWindowFlags(sdl) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)))
        window->normal_rect = get_window_rect(window);
}

window_placement get_window_placement(window_handle window) {
    if (!window_exists(window)) return {};
    return {window->normal_rect, is_window_maximized(window)};
}

void set_window_placement(window_handle window, const window_placement& placement) {
    SDL_Window* sdl = sdl_of(window);
    if (!sdl) return;
    // Restored first so that the rectangle applies to the normal state and is remembered by
    // set_window_rect, then maximised again when the placement asks.
    if (SDL_GetWindowFlags(sdl) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) SDL_RestoreWindow(sdl);
    set_window_rect(window, placement.normal_rect);
    if (placement.maximized) SDL_MaximizeWindow(sdl);
}

window_style get_window_style(window_handle window) {
    SDL_Window* sdl = sdl_of(window);
    if (!sdl) return {};
    const Uint32 flags = SDL_GetWindowFlags(sdl);
    // Bordered means the BORDERLESS flag is absent.
    return {(flags & SDL_WINDOW_BORDERLESS) == 0, (flags & SDL_WINDOW_ALWAYS_ON_TOP) != 0};
}

void set_window_style(window_handle window, const window_style& style) {
    if (SDL_Window* sdl = sdl_of(window)) {
        SDL_SetWindowBordered(sdl, style.bordered ? SDL_TRUE : SDL_FALSE);
        SDL_SetWindowAlwaysOnTop(sdl, style.topmost ? SDL_TRUE : SDL_FALSE);
    }
}

std::vector<window_rect> monitor_rects() {
    std::vector<window_rect> rects;
    if (!ensure_video()) return rects;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) rects.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
    }
    return rects;
}

// Picks the monitor by SDL's display index; a gone window or an out-of-range index gives the first
// monitor, and no monitors give an empty rectangle.
window_rect monitor_rect(window_handle window) {
    const std::vector<window_rect> monitors = monitor_rects();
    SDL_Window* sdl = sdl_of(window);
    const int index = sdl ? SDL_GetWindowDisplayIndex(sdl) : -1;
    if (index >= 0 && index < int(monitors.size())) return monitors[index];
    return monitors.empty() ? window_rect{} : monitors.front();
}

// Monitors {0,0,1920,1080} and {1920,0,3200,1024} give {0,0,3200,1080}.
window_rect virtual_screen_rect() {
    const std::vector<window_rect> monitors = monitor_rects();
    if (monitors.empty()) return {};
    window_rect all = monitors.front();
    for (const window_rect& r : monitors) {
        all.left = std::min(all.left, r.left);
        all.top = std::min(all.top, r.top);
        all.right = std::max(all.right, r.right);
        all.bottom = std::max(all.bottom, r.bottom);
    }
    return all;
}

void raise_window(window_handle window) {
    SDL_Window* sdl = sdl_of(window);
    if (!sdl) return;
    if (SDL_GetWindowFlags(sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(sdl);
    SDL_ShowWindow(sdl);
    SDL_RaiseWindow(sdl);
}

// The count starts at 0 (shown): one hide gives -1 and hides, a second hide gives -2, which then
// needs two shows to reappear. Without video only the count changes.
int show_cursor(bool show) {
    const int count = show ? ++cursor_count : --cursor_count;
    if (video_ready()) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return count;
}

void warp_cursor(int x, int y) {
    if (video_ready()) SDL_WarpMouseGlobal(x, y);
}

void capture_mouse(bool capture) {
    if (video_ready()) SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

// The global pointer position minus the window's top-left; for a gone window the rectangle is
// empty, so screen coordinates come back unchanged.
bool cursor_position(window_handle window, int& x, int& y) {
    if (!video_ready()) return false;
    SDL_GetGlobalMouseState(&x, &y);
    const window_rect rect = get_window_rect(window);
    x -= rect.left;
    y -= rect.top;
    return true;
}

void enable_screen_saver(bool enable) {
    if (!video_ready()) return;
    if (enable)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

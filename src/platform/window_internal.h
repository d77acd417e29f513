#pragma once
// What the window, message and GL context modules share inside the platform layer.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

struct platform_window {
    SDL_Window* sdl = nullptr;
    uint32_t sdl_id = 0;
    window_procedure procedure = nullptr;
    window_rect normal_rect;     // the last rectangle while neither maximised nor minimised
    bool paint_pending = false;  // guarded by the registry lock
    // Main thread only: a resize by the window manager is going on until this time.
    bool sizing = false;
    uint32_t sizing_until_ms = 0;
};

// SDL video, initialised on first use; false, with platform_error() set, when there is no display.
bool ensure_video();
bool video_ready();
void set_platform_error(std::string text);

// The registry of live windows. Functions taking a handle do nothing for a window that is gone.
window_handle find_window(uint32_t sdl_id);
std::vector<window_handle> live_windows();
window_procedure procedure_of(window_handle window);
void mark_paint_pending(window_handle window);
// A window whose paint was pending, its flag cleared; null when none.
window_handle take_paint_pending();
void remember_normal_rect(window_handle window);

// Main thread: whether a paint message is being handled (its frame drawn) now.
bool painting();
// Messages of a window that is being destroyed.
void drop_messages_for(window_handle window);
// After a box that held the main thread: the keys and text typed meanwhile (at the box, or at a window
// behind it) are dropped, each key then let go still heard as let go, by the view and by the dialogs'
// UI. Main thread only.
void drop_keys_typed_meanwhile();

// The GL attributes the next OpenGL window is created with.
void set_gl_pixel_format(int depth_bits);

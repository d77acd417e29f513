#pragma once
// What the menu model shares with the UI drawing inside the platform layer.
#include <SDL.h>

#include <optional>

#include "platform/menu_bar.h"

inline constexpr float menu_ui_font_pixels = 16;
inline constexpr int menu_ui_frame_padding_y = 3;

struct pending_popup {
    menu_handle menu = no_menu;
    int x = 0, y = 0;
};
// The pop-up asked for with track_popup_menu, taken once.
std::optional<pending_popup> take_pending_popup(window_handle window);

// messages.cpp offers every SDL event here first: true when the UI took it (platform/window_ui.h).
bool window_ui_takes_event(const SDL_Event& e);

#pragma once
// What the menu model shares with the UI drawing inside the platform layer.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/menu_bar.h"

inline constexpr float menu_ui_font_pixels = 16;
inline constexpr int menu_ui_frame_padding_y = 3;

struct pending_popup {
    menu_handle menu = no_menu;
    int x = 0, y = 0;
};
// What create_menu was given for the menu; null for none or a menu that does not exist.
menu_opening_handler menu_opening(menu_handle menu);
// The pop-up asked for with track_popup_menu, taken once.
std::optional<pending_popup> take_pending_popup(window_handle window);

// messages.cpp offers every SDL event here first: true when the UI took it (platform/window_ui.h).
bool window_ui_takes_event(const SDL_Event& e);

// Changes whenever a menu item gets a text, so that the UI font knows when to look at them again.
uint64_t menu_text_version();
// The texts of every item of every menu.
std::vector<std::string> all_menu_texts();

#pragma once
// The side of a window button in pixels (display/window_buttons.h); the overlays in the corners keep
// clear of the buttons.
inline constexpr int WINDOW_BUTTON_SIZE = 24;

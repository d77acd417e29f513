#pragma once
// Pixels put straight into a window made without GL, for a window that shows a picture (the splash).
#include <cstdint>

#include "platform/window.h"

// 24-bit pixels stored blue, green, red, rows bottom-up, each `stride` bytes, shown from the
// window's top-left corner; what falls outside the window is cut. False when the window is gone or
// has no surface.
bool show_window_pixels(window_handle window, const uint8_t* bgr, int width, int height, int stride);

#pragma once
// The two text lines of the splash window, drawn with FreeType into its picture: an antialiased
// sans-serif face whose character cell is 14 pixels high, with a CJK face for what it lacks.
#include <cstdint>
#include <string_view>

#include "gfx/dib_bitmap.h"

struct text_colour {
    uint8_t red, green, blue;
};

// UTF-8 text with the top of its character cell at (x, y), y counted down from the top of the
// picture, as the splash window shows it. Nothing when no face is installed.
void draw_splash_text(dib_bitmap& canvas, int x, int y, std::string_view text, text_colour colour);
// Whether a face was found to draw with.
bool splash_font_available();

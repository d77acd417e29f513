#pragma once
// The two text lines of the splash window, drawn with FreeType into its picture: an antialiased
// sans-serif face whose character cell is 14 pixels high, with a CJK face for what it lacks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/dib_bitmap.h"

struct text_colour {
    uint8_t red, green, blue;
};

// UTF-8 text with the top of its character cell at (x, y), y counted down from the top of the
// picture, as the splash window shows it. Nothing when no face is installed.
void draw_splash_text(dib_bitmap& canvas, int x, int y, std::string_view text, text_colour colour);
// Whether a face was found to draw with.
bool splash_font_available();

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
// The face of `file` in the first of `folders` that holds it, read through the one opener
// (open_named_file, FONT_FILE), never by its name. A copy that is no regular file within the limit
// is named once and passed over for the next folder's; null when none opens.
FT_Face open_splash_face(FT_Library library, const std::vector<std::string>& folders, const char* file);

/*
 * Draws the splash window's text lines with FreeType. A single splash_fonts object, built on first
 * use, opens each listed face file found in the fonts folders and sizes it to a 14-pixel cell,
 * dropping faces that fail to open or size. draw_splash_text decodes UTF-8 one code point at a
 * time and takes the first face that maps it. It renders the glyph as 8-bit coverage, blends it
 * into the bottom-up 24-bit canvas and advances the pen by the glyph's advance.
 */
#include "app/splash_text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

#include "formats/unicode.h"
#include "gfx/font_file.h"
#include "platform/system.h"

namespace {

constexpr int cell_height = 14;
// The first face holding a character draws it.
constexpr const char* face_files[] = {"DejaVuSans.ttf", "NotoSansCJK-Regular.ttc"};

class splash_fonts {
  public:
    splash_fonts() {
        // Without a library no face is opened, so the set stays empty and draw_splash_text draws
        // nothing.
        if (FT_Init_FreeType(&library_) != 0) {
            library_ = nullptr;
            return;
        }
        const std::vector<std::string> folders = fonts_folders();
        for (const char* file : face_files)
            if (FT_Face face = open_splash_face(library_, folders, file)) size_face(face);
    }
    ~splash_fonts() {
        // Each face kept in faces_ is closed before the library; a face that failed sizing was
        // closed at once.
        for (FT_Face face : faces_) FT_Done_Face(face);
        if (library_) FT_Done_FreeType(library_);
    }
    splash_fonts(const splash_fonts&) = delete;
    splash_fonts& operator=(const splash_fonts&) = delete;

    bool empty() const { return faces_.empty(); }
    // The first face's ascender in whole pixels: FreeType's 26.6 fixed point shifted right by 6,
    // so 704 becomes 11.
    int ascender() const { return faces_.empty() ? 0 : int(faces_.front()->size->metrics.ascender >> 6); }

    // Falls back to the first face with glyph 0 when no face maps the code point; it is reached
    // only after draw_splash_text's emptiness check, since front() needs a face.
    FT_Face face_for(uint32_t code_point, FT_UInt& glyph) const {
        for (FT_Face face : faces_)
            if ((glyph = FT_Get_Char_Index(face, code_point)) != 0) return face;
        glyph = 0;
        return faces_.front();
    }

  private:
    void size_face(FT_Face face) {
        // A cell (ascent + descent) of 14 pixels, as a window font of height 14 has.
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_CELL, 0, cell_height * 64, 0, 0};
        if (FT_Request_Size(face, &request) != 0) {
            FT_Done_Face(face);
            return;
        }
        faces_.push_back(face);
    }

    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;
};

const splash_fonts& fonts() {
    // Built on the first call; C++ static initialisation makes concurrent first callers wait for
    // it.
    static const splash_fonts instance;
    return instance;
}

// Coverage 0..255 of the glyph blended over the canvas; `top` is counted down from the top.
void blend_glyph(dib_bitmap& canvas, const FT_Bitmap& glyph, int left, int top, text_colour colour) {
    // Only 8-bit grey coverage stored top-down (non-negative pitch) is blended; any other bitmap
    // is skipped.
    if (glyph.pixel_mode != FT_PIXEL_MODE_GRAY || glyph.pitch < 0) return;
    const int width = canvas.header.width, height = canvas.header.height;
    for (int row = 0; row < int(glyph.rows); ++row) {
        const int y = top + row;
        if (y < 0 || y >= height) continue;
        const unsigned char* coverage = glyph.buffer + row * glyph.pitch;
        // Canvas rows are bottom-up, so text row y is stored at row height - 1 - y.
        unsigned char* line = canvas.bits.get() + int64_t(height - 1 - y) * canvas.stride;
        for (int column = 0; column < int(glyph.width); ++column) {
            const int x = left + column, a = coverage[column];
            if (x < 0 || x >= width || a == 0) continue;
            unsigned char* p = line + 3 * x;
            const uint8_t target[3] = {colour.blue, colour.green, colour.red};
            // A linear blend toward the colour: coverage 128 over a black byte with target 255
            // gives 0 + 255 x 128 / 255 = 128.
            for (int c = 0; c < 3; ++c) p[c] = uint8_t(p[c] + (target[c] - p[c]) * a / 255);
        }
    }
}

}  // namespace

FT_Face open_splash_face(FT_Library library, const std::vector<std::string>& folders, const char* file) {
    return open_face(library, find_font_file(folders, file, "the splash text is drawn without it"), 0);
}

bool splash_font_available() {
    return !fonts().empty();
}

void draw_splash_text(dib_bitmap& canvas, int x, int y, std::string_view text, text_colour colour) {
    const splash_fonts& f = fonts();
    if (f.empty() || !canvas.bits || canvas.header.bit_count != 24) return;
    // The baseline sits one ascender below the cell top, so y names the top of the text.
    const int baseline = y + f.ascender();
    int pen = x;
    for (size_t i = 0; i < text.size();) {
        int length = 1;
        const uint32_t code_point = utf8_decode(text.data() + i, text.size() - i, length);
        // At least one byte is consumed even when decoding reports no length, so a bad byte cannot
        // stall the loop.
        i += size_t(std::max(length, 1));
        FT_UInt glyph = 0;
        FT_Face face = f.face_for(code_point, glyph);
        // A glyph that fails to load is skipped without moving the pen.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        blend_glyph(canvas, slot->bitmap, pen + slot->bitmap_left, baseline - slot->bitmap_top, colour);
        pen += int(slot->advance.x >> 6);
    }
}

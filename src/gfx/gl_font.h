#pragma once
// The glyph font with one GL alpha texture per atlas page, and the one global font every text of
// the view is drawn with. The caller holds font_lock(); GL work runs on the main thread with the
// context current.
#include <string>

#include "gfx/bmp_font.h"

struct gl_font_info {
    int glyph_count = 0;  // the page's glyph count when the texture was last filled; -1 stale
    unsigned texture = 0;
};

struct gl_font : bmp_font {
    std::vector<gl_font_info> textures;  // element i for page i, created on first use

    gl_font() = default;
    gl_font(int bitmap_size, int cell_size) : bmp_font(bitmap_size, cell_size) {}
};

extern gl_font glyph_font;

// Draws the glyph's quad at the pen (a missing glyph as "?") and moves the pen by its advance,
// which it returns. Called inside the text drawing state of text_draw.h.
float draw_glyph(gl_font& font, uint32_t code_point);
// Every page texture is filled again before its next use, so that no glyph of an earlier atlas is
// drawn. No GL call: any thread may mark them.
void mark_font_textures_stale(gl_font& font);

// One level of one page of the global font as a grey PNG, for looking at the atlas.
bool save_font_page(const std::string& file_name, int page, int level);

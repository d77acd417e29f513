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

// The quads of many glyphs in as few GL draws as page changes allow: each quad is placed by an
// offset and a scale instead of a model-view move per glyph. Page textures are made or refilled
// between draws, never inside one. Called inside the text drawing state of text_draw.h.
struct glyph_batch {
    gl_font& font;
    int page = -1;
    bool drawing = false;
    // Pixels a model-view unit along x and y at the origin; 0 where the view does not tell.
    float pixels_x = 0, pixels_y = 0;

    explicit glyph_batch(gl_font& font);
    ~glyph_batch() { end(); }
    glyph_batch(const glyph_batch&) = delete;
    glyph_batch& operator=(const glyph_batch&) = delete;

    // The glyph with its origin at (x, y), `scale` cells high; returns its entry. In text large enough
    // to read, a glyph under a pixel across or high is drawn a pixel wide there, its texture keeping
    // its place and scale, so that no glyph falls between pixel centres.
    const bmp_font_char_info& add(uint32_t code_point, float x, float y, float scale);
    void end();
};
// Every page texture is filled again before its next use, so that no glyph of an earlier atlas is
// drawn. No GL call: any thread may mark them.
void mark_font_textures_stale(gl_font& font);

// One level of one page of the global font as a grey picture ("page.png"), for looking at the atlas;
// false when there is no such level or it is not saved.
bool save_font_page(const std::string& file_name, int page, int level);

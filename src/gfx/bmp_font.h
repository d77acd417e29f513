#pragma once
// The CPU side of the glyph font: FreeType faces in priority order, and an atlas of square glyph
// cells on 8-bit alpha pages, each page followed by its reduced copies. Glyphs are rendered on
// first use; every metric is in cell units (one cell size is 1.0). The caller holds font_lock().
#include <cstdint>
#include <map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

struct bmp_font_char_info {
    int page = 0;
    int x = 0, y = 0;  // the cell's first column and row at level 0; row 0 is the texture's bottom
    int reserved = 0;
    int bitmap_left = 0, bitmap_top = 0;
    int width = 0, rows = 0;
    int advance_x = 0, advance_y = 0;  // 1/64 pixel
    float left = 0, bottom = 0, right = 0, top = 0;
    float advance = 0, advance_up = 0;
    float tex_left = 0, tex_bottom = 0, tex_right = 0, tex_top = 0;
};

struct bmp_font_buffer_info {
    int level = 0;
    int offset = 0;     // bytes into a page buffer
    int byte_size = 0;  // width squared
    int width = 0;
    int cell_size = 0;
    int step = 0;  // 2 ^ (levels - 1 - level)
};

struct bmp_font {
    std::vector<FT_Face> faces;
    std::map<uint32_t, bmp_font_char_info> glyphs;
    std::vector<bmp_font_buffer_info> levels;
    std::vector<std::vector<uint8_t>> pages;  // page_bytes each, every level one after the other
    int page_bytes = 0;
    int page_width = 0;
    int cell_size = 0;
    int cells_per_row = 0;
    int cells_per_column = 0;
    int cells_per_page = 0;

    bmp_font() : bmp_font(1024, 32) {}
    bmp_font(int bitmap_size, int cell_size);

    // Empties the glyph map, the levels and the face list (the faces stay open) and frees the pages.
    void reset();
    // Null for an index outside the page list.
    const uint8_t* page(int index) const;
    // Every page but the last is full; 0 for an index outside the page list.
    int page_glyph_count(int index) const;
    // The largest glyph bitmap side: a margin of one level-0 step survives the reductions.
    int glyph_size_limit() const;
};

// Resets the font and lays out the atlas for a page of `bitmap_size` (rounded up to a power of two)
// and cells of `cell_size`: one level below 32-pixel cells, else one more per halving that stays
// at least 32.
void create_font_atlas(bmp_font& font, int bitmap_size, int cell_size);

// True when the code point is cached or was rendered now; false when it fell back to "?" (or, for
// "?" itself, to an empty glyph with no advance).
bool rasterize_glyph(bmp_font& font, uint32_t code_point);
// The glyph's entry, rendered first when it is missing.
const bmp_font_char_info& get_font_char_info(bmp_font& font, uint32_t code_point);
float get_char_advance(bmp_font& font, uint32_t code_point);

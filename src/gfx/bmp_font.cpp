/*
 * Keeps a glyph atlas rendered with FreeType. create_font_atlas lays out the page, the cell grid
 * and the reduced levels. rasterize_glyph renders each new code point with the first face that has
 * it and copies it into the next cell. It then records the metrics in cell and texture units and
 * box-averages the cell into each reduced level. Every map entry, fallbacks included, moves the
 * next cell on.
 */
#include "gfx/bmp_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// Render, no embedded bitmaps, light hinting.
constexpr FT_Int32 glyph_load_flags = FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

int page_width_for(int bitmap_size) {
    if (bitmap_size <= 0) return 0;
    // The value is clamped to 2^30 so that rounding up cannot overflow. Example: 1000 becomes
    // 1024.
    return int(std::bit_ceil(unsigned(std::min(bitmap_size, 1 << 30))));
}

// Example: 32 gives 1 level, 64 gives 2 and 128 gives 3.
int level_count_for(int cell_size) {
    if (cell_size < 32) return 1;
    int count = 1;
    for (int c = cell_size / 2; c >= 32; c /= 2) ++count;
    return count;
}

// Renders the glyph at the largest pixel size whose bitmap fits `limit`; false when the face
// fails or nothing fits.
bool render_fitting(FT_Face face, FT_UInt glyph_index, int limit) {
    // Sizes are tried from the limit downward and each is set on the shared face, so the face
    // keeps the last size tried. A FreeType error ends the search rather than moving on to a
    // smaller size.
    for (int pixels = limit; pixels >= 1; --pixels) {
        if (FT_Set_Pixel_Sizes(face, FT_UInt(pixels), FT_UInt(pixels)) != 0) return false;
        if (FT_Load_Glyph(face, glyph_index, glyph_load_flags) != 0) return false;
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        if (int(bitmap.width) <= limit && int(bitmap.rows) <= limit) return true;
    }
    return false;
}

// The first face that has the code point and renders it within the limit.
FT_Face render_from_faces(const bmp_font& font, uint32_t code_point) {
    for (FT_Face face : font.faces) {
        const FT_UInt glyph_index = FT_Get_Char_Index(face, code_point);
        // FreeType uses index 0 for a missing glyph.
        if (glyph_index == 0) continue;
        if (render_fitting(face, glyph_index, font.glyph_size_limit())) return face;
    }
    return nullptr;
}

// Clears the cell and copies the bitmap into its bottom-left corner, top row highest.
void place_bitmap(bmp_font& font, uint8_t* page, int x, int y, const FT_Bitmap& bitmap) {
    const int w = font.page_width;
    for (int row = 0; row < font.cell_size; ++row) std::memset(page + (y + row) * w + x, 0, font.cell_size);
    for (int r = 0; r < int(bitmap.rows); ++r) {
        // A negative pitch stores the bottom row first.
        const int memory_row = bitmap.pitch >= 0 ? r : int(bitmap.rows) - 1 - r;
        const unsigned char* source = bitmap.buffer + memory_row * std::abs(bitmap.pitch);
        // Bitmap row r, counted from the top, lands on cell row rows - 1 - r, because cell row 0
        // is the bottom of the texture.
        uint8_t* target = page + (y + int(bitmap.rows) - 1 - r) * w + x;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            // Monochrome bitmaps pack eight pixels into a byte, the leftmost in bit 7, and each
            // becomes 255 or 0. Other modes are copied one byte per pixel.
            for (int c = 0; c < int(bitmap.width); ++c)
                target[c] = (source[c / 8] & (0x80 >> (c % 8))) ? 255 : 0;
        } else {
            std::memcpy(target, source, bitmap.width);
        }
    }
}

// Each reduced level of the cell is the box average of level 0, the fraction dropped.
void reduce_cell(bmp_font& font, uint8_t* page, int x, int y) {
    const bmp_font_buffer_info& base = font.levels[0];
    for (size_t k = 1; k < font.levels.size(); ++k) {
        const bmp_font_buffer_info& level = font.levels[k];
        // Example: a 64-pixel base cell and a 32-pixel level give f = 2 and n = 32, so each output
        // pixel averages a 2 x 2 block. The values 255, 255, 255 and 0 give 765 / 4 = 191.
        const int f = base.cell_size / level.cell_size;
        const int n = (base.cell_size + f - 1) / f;
        for (int j = 0; j < n; ++j) {
            const int out_row = y / f + j;
            // Rows and columns that would fall outside the level, or read past the base page, are
            // skipped.
            if (out_row >= level.width || y + (j + 1) * f > base.width) break;
            for (int i = 0; i < n; ++i) {
                const int out_column = x / f + i;
                if (out_column >= level.width || x + (i + 1) * f > base.width) break;
                int sum = 0;
                for (int v = 0; v < f; ++v) {
                    const uint8_t* source = page + (y + j * f + v) * base.width + x + i * f;
                    for (int u = 0; u < f; ++u) sum += source[u];
                }
                page[level.offset + out_row * level.width + out_column] = uint8_t(sum / (f * f));
            }
        }
    }
}

bmp_font_char_info char_info_of(const bmp_font& font, int page, int x, int y, const FT_GlyphSlot slot) {
    bmp_font_char_info info;
    info.page = page;
    info.x = x;
    info.y = y;
    info.bitmap_left = slot->bitmap_left;
    info.bitmap_top = slot->bitmap_top;
    info.width = int(slot->bitmap.width);
    info.rows = int(slot->bitmap.rows);
    info.advance_x = int(slot->advance.x);
    info.advance_y = int(slot->advance.y);
    // Positions are divided by the cell size, and advances, given in 1/64 pixel, by 64 times the
    // cell size. Texture coordinates divide by the page width for both axes, since pages are
    // square.
    const float cell = float(font.cell_size);
    const float page_width = float(font.page_width);
    info.left = info.bitmap_left / cell;
    info.bottom = (info.bitmap_top - info.rows) / cell;
    info.right = (info.bitmap_left + info.width) / cell;
    info.top = info.bitmap_top / cell;
    info.advance = info.advance_x / (64 * cell);
    info.advance_up = info.advance_y / (64 * cell);
    info.tex_left = x / page_width;
    info.tex_bottom = y / page_width;
    info.tex_right = (x + info.width) / page_width;
    info.tex_top = (y + info.rows) / page_width;
    return info;
}

}  // namespace

bmp_font::bmp_font(int bitmap_size, int cell_size) {
    create_font_atlas(*this, bitmap_size, cell_size);
}

void bmp_font::reset() {
    glyphs.clear();
    levels.clear();
    faces.clear();
    pages.clear();
    page_bytes = 0;
}

const uint8_t* bmp_font::page(int index) const {
    if (index < 0 || size_t(index) >= pages.size()) return nullptr;
    return pages[size_t(index)].data();
}

int bmp_font::page_glyph_count(int index) const {
    if (index < 0 || size_t(index) >= pages.size() || cells_per_page <= 0) return 0;
    // Example: 256 cells per page and 300 entries make two pages, and the last holds (299 % 256) +
    // 1 = 44.
    if (size_t(index) + 1 < pages.size()) return cells_per_page;
    if (glyphs.empty()) return 0;
    return int((glyphs.size() - 1) % size_t(cells_per_page)) + 1;
}

int bmp_font::glyph_size_limit() const {
    // Example: 64-pixel cells give two levels, a level-0 step of 2 and a limit of 62. The default
    // 32-pixel cells give 31.
    return levels.empty() ? 0 : cell_size - levels[0].step;
}

void create_font_atlas(bmp_font& font, int bitmap_size, int cell_size) {
    font.reset();
    int width = page_width_for(bitmap_size);
    font.page_width = width;
    font.cell_size = cell_size;
    font.cells_per_row = cell_size > 0 ? width / cell_size : 0;
    font.cells_per_column = font.cells_per_row;
    font.cells_per_page = font.cells_per_row * font.cells_per_row;
    const int levels = level_count_for(cell_size);
    // Example: 1024 and 64 give widths 1024 and 512, cell sizes 64 and 32, steps 2 and 1, offsets
    // 0 and 1048576, and page_bytes of 1310720.
    int step = 1 << (levels - 1);
    for (int k = 0; k < levels; ++k) {
        font.levels.push_back({k, font.page_bytes, width * width, width, cell_size, step});
        font.page_bytes += width * width;
        width /= 2;
        cell_size /= 2;
        step /= 2;
    }
}

bool rasterize_glyph(bmp_font& font, uint32_t code_point) {
    if (font.glyphs.contains(code_point)) return true;
    // The slot is the number of entries so far. Before rendering, zero-filled pages are added up
    // to the one that holds this slot.
    const int slot = int(font.glyphs.size());
    FT_Face face = nullptr;
    if (font.cells_per_page > 0) {
        const int page = slot / font.cells_per_page;
        while (font.pages.size() <= size_t(page))
            font.pages.emplace_back(size_t(font.page_bytes), uint8_t(0));
        face = render_from_faces(font, code_point);
    }
    if (face) {
        const int page = slot / font.cells_per_page;
        const int in_page = slot % font.cells_per_page;
        const int x = in_page % font.cells_per_row * font.cell_size;
        const int y = in_page / font.cells_per_row * font.cell_size;
        uint8_t* pixels = font.pages[size_t(page)].data();
        place_bitmap(font, pixels, x, y, face->glyph->bitmap);
        font.glyphs.emplace(code_point, char_info_of(font, page, x, y, face->glyph));
        reduce_cell(font, pixels, x, y);
        return true;
    }
    // The missing code point borrows the entry of "?" and keeps its slot, which stays empty.
    bmp_font_char_info fallback;
    if (code_point != '?') {
        // Rendering "?" first lets the at() below find its entry, and this call returns at once if
        // "?" is already cached. If "?" itself fails it gets a default entry, so the recursion
        // stops there.
        rasterize_glyph(font, '?');
        fallback = font.glyphs.at('?');
    }
    font.glyphs.emplace(code_point, fallback);
    return false;
}

const bmp_font_char_info& get_font_char_info(bmp_font& font, uint32_t code_point) {
    auto found = font.glyphs.find(code_point);
    if (found != font.glyphs.end()) return found->second;
    rasterize_glyph(font, code_point);
    // The returned reference stays valid while later glyphs are inserted, because insertion into a
    // std::map moves no entries; reset invalidates it.
    return font.glyphs.at(code_point);
}

float get_char_advance(bmp_font& font, uint32_t code_point) {
    return get_font_char_info(font, code_point).advance;
}

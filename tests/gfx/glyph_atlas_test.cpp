/*
 * Tests the glyph atlas in bmp_font: how bitmap and cell size set the page layout and its reduced
 * levels, and how rasterize_glyph copies FreeType's rendering into a cell and averages it into the
 * smaller level. Also covered are how slots fill pages and how missing glyphs, absent faces and
 * face priority are handled. The FontFaces tests open faces, rebuild the global glyph_font with
 * reload_fonts and save one level of a page. Tests that need faces load them through a test_faces
 * object before rasterising.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "font_test_support.h"
#include "formats/settings.h"
#include "gfx/bmp_font.h"
#include "gfx/gl_font.h"
#include "gfx/png_file.h"
#include "support/picture_files.h"

namespace {

// A bitmap of 1000 rounds up to a 1024 page, and cells per page is the square of the whole cells
// across, so 48-pixel cells give 21 * 21 = 441. Page bytes sum the levels, each half as wide as
// the one before. The limit is 62 for 64-pixel cells with two levels and 124 for 128 with three,
// while single-level cells lose one pixel. A zero bitmap gives no page bytes, yet it still has one
// level.
TEST(GlyphAtlas, GeometryFollowsBitmapAndCellSize) {
    struct Case {
        int bitmap, cell;
        int page_width, cells_per_page, levels, limit, page_bytes;
    } cases[] = {
        {1000, 64, 1024, 256, 2, 62, 1024 * 1024 + 512 * 512},
        {1024, 48, 1024, 21 * 21, 1, 47, 1024 * 1024},
        {1024, 128, 1024, 64, 3, 124, 1024 * 1024 + 512 * 512 + 256 * 256},
        {1024, 96, 1024, 100, 2, 94, 1024 * 1024 + 512 * 512},
        {1024, 32, 1024, 1024, 1, 31, 1024 * 1024},
        {64, 8, 64, 64, 1, 7, 64 * 64},
        {0, 32, 0, 0, 1, 31, 0},
    };
    for (const Case& c : cases) {
        bmp_font font(c.bitmap, c.cell);
        EXPECT_EQ(font.page_width, c.page_width) << c.bitmap << "/" << c.cell;
        EXPECT_EQ(font.cells_per_page, c.cells_per_page) << c.bitmap << "/" << c.cell;
        EXPECT_EQ(int(font.levels.size()), c.levels) << c.bitmap << "/" << c.cell;
        EXPECT_EQ(font.glyph_size_limit(), c.limit) << c.bitmap << "/" << c.cell;
        EXPECT_EQ(font.page_bytes, c.page_bytes) << c.bitmap << "/" << c.cell;
        EXPECT_EQ(font.levels.back().step, 1) << c.bitmap << "/" << c.cell;
    }
}

TEST(GlyphAtlas, LevelsOfTheDefaultSettings) {
    const bmp_font font(1024, 64);
    ASSERT_EQ(font.levels.size(), 2u);
    // The second level starts where the first ends (1048576 = 1024 * 1024), with half the width
    // and cell size and 512 * 512 bytes; the step drops from 2 to 1.
    const bmp_font_buffer_info& l0 = font.levels[0];
    const bmp_font_buffer_info& l1 = font.levels[1];
    EXPECT_EQ((std::vector<int>{l0.level, l0.offset, l0.byte_size, l0.width, l0.cell_size, l0.step}),
              (std::vector<int>{0, 0, 1048576, 1024, 64, 2}));
    EXPECT_EQ((std::vector<int>{l1.level, l1.offset, l1.byte_size, l1.width, l1.cell_size, l1.step}),
              (std::vector<int>{1, 1048576, 262144, 512, 32, 1}));
}

// What FreeType itself renders for the code point at the largest pixel size that fits the limit.
struct direct_render {
    int width = 0, rows = 0, left = 0, top = 0, advance_x = 0;
    std::vector<uint8_t> pixels;  // rows top-down, width bytes each
};

// Tries pixel sizes from limit down to 1 and stops at the first whose bitmap fits within limit
// both ways; pixel_size is left at that size, or at 0 with the size-1 rendering kept if none fits.
direct_render render_directly(FT_Face face, uint32_t code_point, int limit, int& pixel_size) {
    direct_render out;
    const FT_UInt index = FT_Get_Char_Index(face, code_point);
    for (pixel_size = limit; pixel_size >= 1; --pixel_size) {
        FT_Set_Pixel_Sizes(face, FT_UInt(pixel_size), FT_UInt(pixel_size));
        FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT);
        const FT_Bitmap& b = face->glyph->bitmap;
        if (int(b.width) <= limit && int(b.rows) <= limit) break;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    out.width = int(b.width);
    out.rows = int(b.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.advance_x = int(face->glyph->advance.x);
    // Rows are read through pitch because a FreeType row may be padded past its width; only width
    // bytes per row are kept.
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.width; ++c) out.pixels.push_back(b.buffer[r * b.pitch + c]);
    return out;
}

// The cell holds FreeType's bitmap flipped into its bottom-left corner and nothing else; a glyph
// taller than the limit at the first size is taken at the largest size that fits.
TEST(GlyphAtlas, CellHoldsFreeTypesOwnRenderingFlipped) {
    test_faces faces;
    bmp_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf"});
    ASSERT_EQ(font.faces.size(), 1u);
    for (uint32_t code_point : {uint32_t('g'), uint32_t(0xC7), uint32_t(0x2588)}) {
        ASSERT_TRUE(rasterize_glyph(font, code_point));
        const bmp_font_char_info& info = font.glyphs.at(code_point);
        int pixel_size = 0;
        // 62 is glyph_size_limit() for a 1024 bitmap with 64-pixel cells, so this reference and
        // the atlas search the same range of sizes.
        const direct_render expected = render_directly(font.faces[0], code_point, 62, pixel_size);
        if (code_point == 0x2588) {
            EXPECT_LT(pixel_size, 62) << "the full block must not fit at 62 pixels";
        }
        EXPECT_EQ(info.width, expected.width);
        EXPECT_EQ(info.rows, expected.rows);
        EXPECT_EQ(info.bitmap_left, expected.left);
        EXPECT_EQ(info.bitmap_top, expected.top);
        EXPECT_EQ(info.advance_x, expected.advance_x);
        // advance_x is in 1/64 pixel, so dividing by 64 * 64 gives cells of 64 pixels; a glyph
        // with top 47 and 12 rows gets top 47 / 64 = 0.734 and bottom 35 / 64 = 0.547.
        EXPECT_FLOAT_EQ(info.advance, expected.advance_x / (64.0f * 64));
        EXPECT_FLOAT_EQ(info.top, expected.top / 64.0f);
        EXPECT_FLOAT_EQ(info.bottom, (expected.top - expected.rows) / 64.0f);
        const uint8_t* page = font.page(info.page);
        for (int row = 0; row < 64; ++row) {
            for (int column = 0; column < 64; ++column) {
                const int r = expected.rows - 1 - row;  // bitmap row drawn at this page row
                // With 10 bitmap rows, page rows 0 to 9 show bitmap rows 9 down to 0; rows 10 to
                // 63, and columns at or past the width, must be zero.
                const bool inside = r >= 0 && column < expected.width;
                const uint8_t want = inside ? expected.pixels[size_t(r * expected.width + column)] : 0;
                ASSERT_EQ(page[(info.y + row) * 1024 + info.x + column], want)
                    << std::hex << code_point << std::dec << " row " << row << " column " << column;
            }
        }
    }
}

TEST(GlyphAtlas, ReducedLevelAveragesTheFullSizeCell) {
    test_faces faces;
    bmp_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf"});
    // 'x' takes the first slot so that 'W' lands in the second, at x = 64.
    rasterize_glyph(font, 'x');
    ASSERT_TRUE(rasterize_glyph(font, 'W'));
    const bmp_font_char_info& info = font.glyphs.at('W');
    ASSERT_EQ(info.x, 64);
    const uint8_t* page = font.page(0);
    const bmp_font_buffer_info& l1 = font.levels[1];
    int lit = 0;
    for (int j = 0; j < 32; ++j) {
        for (int i = 0; i < 32; ++i) {
            int sum = 0;
            for (int v = 0; v < 2; ++v)
                for (int u = 0; u < 2; ++u) sum += page[(info.y + 2 * j + v) * 1024 + info.x + 2 * i + u];
            // The level-1 pixel sits at half the level-0 position in a 512-wide level and must be
            // the truncated mean of its 2 by 2 block: 255, 255, 255 and 0 give 765 / 4 = 191.
            const uint8_t got = page[l1.offset + (info.y / 2 + j) * 512 + info.x / 2 + i];
            ASSERT_EQ(got, sum / 4) << i << "," << j;
            lit += got > 0;
        }
    }
    EXPECT_GT(lit, 50);
}

TEST(GlyphAtlas, SlotsFillRowsThenPagesAndTheTwoHundredFiftySeventhGlyphOpensPageTwo) {
    test_faces faces;
    bmp_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf"});
    std::vector<uint32_t> rendered;
    // Code points the face lacks are skipped, so the 257 glyphs are consecutive successful
    // rasterisations from 0x21 on.
    for (uint32_t cp = 0x21; rendered.size() < 257; ++cp)
        if (FT_Get_Char_Index(font.faces[0], cp) != 0 && rasterize_glyph(font, cp)) rendered.push_back(cp);
    const bmp_font_char_info& second = font.glyphs.at(rendered[1]);
    const bmp_font_char_info& seventeenth = font.glyphs.at(rendered[16]);
    const bmp_font_char_info& last_of_page = font.glyphs.at(rendered[255]);
    const bmp_font_char_info& first_of_page2 = font.glyphs.at(rendered[256]);
    // With 16 cells of 64 pixels per row, slot 1 is at x 64, slot 16 opens the second row at y 64,
    // slot 255 is the last cell at (960, 960), and slot 256 needs a new page.
    EXPECT_EQ((std::vector<int>{second.page, second.x, second.y}), (std::vector<int>{0, 64, 0}));
    EXPECT_EQ((std::vector<int>{seventeenth.page, seventeenth.x, seventeenth.y}),
              (std::vector<int>{0, 0, 64}));
    EXPECT_EQ((std::vector<int>{last_of_page.page, last_of_page.x, last_of_page.y}),
              (std::vector<int>{0, 960, 960}));
    EXPECT_EQ((std::vector<int>{first_of_page2.page, first_of_page2.x, first_of_page2.y}),
              (std::vector<int>{1, 0, 0}));
    EXPECT_FLOAT_EQ(first_of_page2.tex_left, 0);
    // Texture coordinates are pixel positions over the page width; the top adds the glyph's rows
    // to the cell's y because rows are stored upward from y.
    EXPECT_FLOAT_EQ(last_of_page.tex_left, 960 / 1024.0f);
    EXPECT_FLOAT_EQ(last_of_page.tex_top, (960.0f + last_of_page.rows) / 1024);
    EXPECT_EQ(font.pages.size(), 2u);
    EXPECT_EQ(font.page_glyph_count(0), 256);
    EXPECT_EQ(font.page_glyph_count(1), 1);
    EXPECT_EQ(font.page_glyph_count(2), 0);
    EXPECT_EQ(font.page(2), nullptr);
}

TEST(GlyphAtlas, MissingGlyphBorrowsQuestionMarkAndKeepsItsSlot) {
    test_faces faces;
    bmp_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf"});
    ASSERT_TRUE(rasterize_glyph(font, 'A'));
    EXPECT_FALSE(rasterize_glyph(font, 0x4E00));  // in none of the DejaVu faces
    EXPECT_TRUE(rasterize_glyph(font, 0x4E00));   // cached now
    const bmp_font_char_info& question = font.glyphs.at('?');
    const bmp_font_char_info& missing = font.glyphs.at(0x4E00);
    // The missing code point's entry is a byte-for-byte copy of the entry for '?', which was
    // rasterised on demand.
    EXPECT_EQ(std::memcmp(&question, &missing, sizeof question), 0);
    EXPECT_EQ(question.x, 64);  // "?" took the slot after "A"
    EXPECT_GT(missing.advance, 0);
    ASSERT_TRUE(rasterize_glyph(font, 'B'));
    EXPECT_EQ(font.glyphs.at('B').x, 3 * 64);  // slot 2 counted for the missing code point, unused
    EXPECT_FLOAT_EQ(get_char_advance(font, 0x4E01), question.advance);
}

TEST(GlyphAtlas, WithoutFacesEveryGlyphIsEmpty) {
    bmp_font font(1024, 64);
    EXPECT_FALSE(rasterize_glyph(font, 'A'));
    const bmp_font_char_info& a = get_font_char_info(font, 'A');
    EXPECT_EQ(a.width, 0);
    EXPECT_EQ(a.advance, 0);
    EXPECT_EQ(font.glyphs.size(), 2u);  // "?" and "A"
    bmp_font no_cells(0, 32);
    EXPECT_FALSE(rasterize_glyph(no_cells, 'A'));
    // A zero-sized bitmap allocates no page even when a glyph is requested.
    EXPECT_TRUE(no_cells.pages.empty());
}

// The first face that has a glyph wins: the monospaced face draws what both have, the
// proportional face only what the monospaced one lacks.
TEST(GlyphAtlas, FacesAreTriedInPriorityOrder) {
    test_faces faces;
    bmp_font font(1024, 64);
    faces.load(font, {"DejaVuSansMono.ttf", "DejaVuSans.ttf"});
    ASSERT_EQ(font.faces.size(), 2u);
    uint32_t only_in_sans = 0;
    // Searches 0x100 up to 0x2FFF for the first code point face 0 lacks and face 1 has.
    for (uint32_t cp = 0x100; cp < 0x3000 && !only_in_sans; ++cp)
        if (FT_Get_Char_Index(font.faces[0], cp) == 0 && FT_Get_Char_Index(font.faces[1], cp) != 0)
            only_in_sans = cp;
    ASSERT_NE(only_in_sans, 0u);
    int size = 0;
    EXPECT_TRUE(rasterize_glyph(font, only_in_sans));
    EXPECT_EQ(font.glyphs.at(only_in_sans).advance_x,
              render_directly(font.faces[1], only_in_sans, 62, size).advance_x);
    EXPECT_TRUE(rasterize_glyph(font, 'i'));
    EXPECT_TRUE(rasterize_glyph(font, 'W'));
    // Equal advances for 'i' and 'W' show both came from the monospaced face.
    EXPECT_EQ(font.glyphs.at('i').advance_x, font.glyphs.at('W').advance_x);
    EXPECT_EQ(font.glyphs.at('i').advance_x, render_directly(font.faces[0], 'i', 62, size).advance_x);
}

TEST(FontFaces, OpenedByPathOrInTheFontsFoldersWithFaceZeroAsLastResort) {
    test_faces faces;
    const std::vector<std::string> none;
    FT_Face by_path = open_font_face(none, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0);
    EXPECT_NE(by_path, nullptr);
    // Face 7 is not opened; face 0 is returned instead, as its face_index shows.
    FT_Face missing_face = open_font_face(fonts_folders(), "DejaVuSans.ttf", 7);
    ASSERT_NE(missing_face, nullptr);
    EXPECT_EQ(missing_face->face_index, 0);
    FT_Face cjk = open_font_face(fonts_folders(), fallback_font_file(), 0);
    ASSERT_NE(cjk, nullptr);
    EXPECT_NE(FT_Get_Char_Index(cjk, 0x65E5), 0u);  // the fallback font has the ideographs
    EXPECT_EQ(open_font_face(fonts_folders(), "NoSuchFont.ttf", 0), nullptr);
    EXPECT_EQ(open_font_face(none, "DejaVuSans.ttf", 0), nullptr);
    for (FT_Face face : {by_path, missing_face, cjk})
        if (face) faces.faces.push_back(face);
}

// A reload lays the atlas out from the font settings, opens what it can in order and leaves no
// page texture to be used before it is filled again.
TEST(FontFaces, ReloadBuildsTheGlobalFontAnew) {
    test_faces faces;
    set_font_bitmap_size(1000, 48);
    // Two entries whose counts are not -1, so the check after the reload shows it resets each one.
    glyph_font.textures = {{5, 11}, {256, 12}};
    // The missing file is skipped and the second opens, so the reload succeeds with one face; 1000
    // rounds up to a 1024 page.
    EXPECT_TRUE(reload_fonts(fonts_folders(), {"NoSuchFont.ttf", "DejaVuSans.ttf"}, 0));
    EXPECT_EQ(glyph_font.faces.size(), 1u);
    EXPECT_EQ(glyph_font.page_width, 1024);
    EXPECT_EQ(glyph_font.cell_size, 48);
    EXPECT_TRUE(glyph_font.glyphs.empty());
    for (const gl_font_info& info : glyph_font.textures) EXPECT_EQ(info.glyph_count, -1);
    EXPECT_TRUE(rasterize_glyph(glyph_font, 'A'));

    EXPECT_FALSE(reload_fonts(fonts_folders(), {"NoSuchFont.ttf"}, 0));
    EXPECT_TRUE(glyph_font.faces.empty());
    release_font_faces();
    EXPECT_EQ(open_font_face(fonts_folders(), "DejaVuSans.ttf", 0), nullptr);  // no library now
    glyph_font.textures.clear();
    set_font_bitmap_size(1024, 64);
}

// The diagnostic picture of one level of a page: grey, the level's width, rows bottom-up as stored.
TEST(FontFaces, SavedPageLevelIsTheLevelsBytes) {
    test_faces faces;
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    ASSERT_TRUE(rasterize_glyph(glyph_font, 'M'));
    const std::string path = (std::filesystem::temp_directory_path() / "kvl_font_page_test.png").string();
    // After one glyph only page 0 exists, and with two levels level 2 is out of range, so both
    // calls return false.
    EXPECT_FALSE(save_font_page(path, 1, 0));
    EXPECT_FALSE(save_font_page(path, 0, 2));
    ASSERT_TRUE(save_font_page(path, 0, 1));
    image im;
    ASSERT_TRUE(read_picture_file_as(im, path, read_png));
    std::filesystem::remove(path);
    ASSERT_EQ(im.width, 512);
    ASSERT_EQ(im.height, 512);
    ASSERT_EQ(im.channels, 1);
    // Level 1 of page 0 is 512 by 512 one-byte pixels from its offset in the page, and the file
    // must hold exactly those bytes in stored order.
    EXPECT_EQ(std::memcmp(im.data, glyph_font.page(0) + glyph_font.levels[1].offset, 512 * 512), 0);
    reload_fonts(fonts_folders(), {}, 0);
}

}  // namespace

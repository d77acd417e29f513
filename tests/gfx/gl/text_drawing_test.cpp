#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../font_test_support.h"
#include "formats/settings.h"
#include "gfx/ctext.h"
#include "gfx/gl_font.h"
#include "gfx/text_draw.h"
#include "support/gl_test_context.h"

namespace {

constexpr int width = 160, height = 64;
constexpr float origin_x = 8, origin_y = 16, cell = 40;  // pixels

// Text drawn white on black into an off-screen target, one glyph cell `cell` pixels high, with the
// pen starting at (origin_x, origin_y) pixels.
class TextDrawing : public gl_test {
  protected:
    test_faces faces;

    void SetUp() override {
        gl_test::SetUp();
        glyph_font.textures.clear();  // the names of an earlier test's context are gone
        draw_offscreen(width, height);
    }

    static void start_frame() {
        clear_to(0, 0, 0, 1);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatef(origin_x, origin_y, 0);
        glScalef(cell, cell, cell);
        glColor4f(1, 1, 1, 1);
    }

    template <typename Draw>
    image draw_frame(Draw&& draw) {
        start_frame();
        draw();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        return read_rgba(0, 0, width, height);
    }

    static bool lit(const image& im, int x, int y) { return im.data[(y * im.width + x) * 4] > 96; }

    // The lit pixels of columns [x0, x1): their count and lowest and highest rows.
    struct lit_box {
        int count = 0, bottom = height, top = -1;
    };
    static lit_box lit_in_columns(const image& im, int x0, int x1) {
        lit_box box;
        for (int y = 0; y < im.height; ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, im.width); ++x)
                if (lit(im, x, y)) {
                    ++box.count;
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
        return box;
    }
    // Pixels of columns [x0, x1) with any ink of the white text on black.
    static int inked_in_columns(const image& im, int x0, int x1) {
        int count = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, im.width); ++x)
                count += im.data[(y * im.width + x) * 4] > 24;
        return count;
    }
    static bool same_pixels(const image& a, const image& b) {
        return a.byte_size == b.byte_size && std::memcmp(a.data, b.data, size_t(a.byte_size)) == 0;
    }
};

// The superscript of H\S{2}O is half size and stands on a baseline raised by half a cell; H and O
// stand on the baseline.
TEST_F(TextDrawing, SuperscriptLightsPixelsAboveTheRaisedBaseline) {
    gl_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf"});
    const image im = draw_frame([&] { draw_text_utf8(font, "H\\S{2}O", true); });
    const bmp_font_char_info& h = font.glyphs.at('H');
    const bmp_font_char_info& two = font.glyphs.at('2');
    const auto px = [](float units) { return int(origin_x + units * cell); };
    const lit_box stem = lit_in_columns(im, px(h.left) + 1, px(h.left) + 4);
    EXPECT_GT(stem.count, 30);
    EXPECT_NEAR(stem.bottom, origin_y, 1);
    EXPECT_NEAR(stem.top, origin_y + h.top * cell, 2);

    const float two_left = h.advance + 0.5f * two.left, two_right = h.advance + 0.5f * two.right;
    const lit_box raised = lit_in_columns(im, px(two_left) + 1, px(two_right) - 1);
    EXPECT_GT(raised.count, 15);
    EXPECT_GE(raised.bottom, origin_y + 0.5f * cell - 2);
    EXPECT_LE(raised.top, origin_y + 0.5f * cell + 0.5f * two.top * cell + 2);
    EXPECT_GE(lit_in_columns(im, 0, width).bottom, origin_y - 2) << "nothing below the baseline";
}

// Glyphs are drawn in batches, but the model-view matrix still ends where the text ends.
TEST_F(TextDrawing, ThePenEndsAfterTheText) {
    gl_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf"});
    for (const char* text : {"H\\S{2}O", "{AB|xyz}C", "a\\\\b"}) {
        glLoadIdentity();
        draw_text_utf8(font, text, true);
        double m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        float width = 0, scale = 1;
        font_measure_text(font, text, width, scale);
        EXPECT_NEAR(m[12], width, 1e-5) << text;
        EXPECT_EQ(m[13], 0) << text;
    }
    glLoadIdentity();
    draw_text_utf8(font, "W", true);
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    EXPECT_FLOAT_EQ(float(m[12]), get_char_advance(font, 'W'));
}

TEST_F(TextDrawing, JapaneseDrawsWithTheCjkFace) {
    gl_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf", fallback_font_file()});
    ASSERT_EQ(font.faces.size(), 2u);
    EXPECT_TRUE(rasterize_glyph(font, 0x65E5));  // 日
    EXPECT_TRUE(rasterize_glyph(font, 0x672C));  // 本
    const image japanese = draw_frame([&] { draw_text_utf8(font, "\xE6\x97\xA5\xE6\x9C\xAC", true); });
    const image question = draw_frame([&] { draw_text_utf8(font, "??", true); });
    const float advance = font.glyphs.at(0x65E5).advance;
    EXPECT_GT(lit_in_columns(japanese, int(origin_x), int(origin_x + advance * cell)).count, 100);
    EXPECT_GT(lit_in_columns(japanese, int(origin_x + advance * cell), width).count, 100);
    EXPECT_FALSE(same_pixels(japanese, question));
}

TEST_F(TextDrawing, PageTexturesAreMadeOnFirstUseAndRefilledWhenTheirCountChanges) {
    gl_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf"});
    draw_frame([&] { draw_text_utf8(font, "A", true); });
    ASSERT_EQ(font.textures.size(), 1u);
    EXPECT_EQ(font.textures[0].glyph_count, 1);
    EXPECT_TRUE(glIsTexture(font.textures[0].texture));
    draw_frame([&] { draw_text_utf8(font, "AB", true); });
    EXPECT_EQ(font.textures[0].glyph_count, 2);

    for (uint32_t cp = 0x21; font.glyphs.size() < 256; ++cp)
        if (FT_Get_Char_Index(font.faces[0], cp) != 0) rasterize_glyph(font, cp);
    const uint32_t next = 0x416;  // Cyrillic Zhe, new to the atlas
    ASSERT_FALSE(font.glyphs.contains(next));
    const image im = draw_frame([&] { draw_text_utf8(font, "\xD0\x96", true); });
    EXPECT_EQ(font.glyphs.at(next).page, 1);
    ASSERT_EQ(font.textures.size(), 2u);
    EXPECT_EQ(font.textures[1].glyph_count, 1);
    EXPECT_GT(lit_in_columns(im, 0, width).count, 100);
}

// A language switch rebuilds the atlas: a glyph that lands in the same cell of a page with the same
// glyph count must still be drawn from the new face.
TEST_F(TextDrawing, NoGlyphOfTheOldAtlasIsDrawnAfterAReload) {
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    const image sans = draw_frame([] { draw_text_utf8_locked("l", true); });
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSansMono.ttf"}, 0));
    const image after_switch = draw_frame([] { draw_text_utf8_locked("l", true); });

    gl_font mono(1024, 64);
    faces.load(mono, {"DejaVuSansMono.ttf"});
    const image fresh_mono = draw_frame([&] { draw_text_utf8(mono, "l", true); });
    EXPECT_FALSE(same_pixels(sans, fresh_mono));
    EXPECT_TRUE(same_pixels(after_switch, fresh_mono));
}

// Glyphs a stroke thin across or along the line, each drawn alone at a table of small scales with
// the pen at every sixteenth of a pixel: their columns hold ink at each, as a user reads them in a
// line drawn small, such as the credits at the bottom of a window (a cell 2.5 x 1.68 / 180 of the
// window's height: 9.33 pixels at 400, 11.67 at 500, 14.93 at 640).
TEST_F(TextDrawing, ThinGlyphsKeepTheirInkAtEverySmallScale) {
    gl_font font(1024, 64);
    faces.load(font, {"DejaVuSans.ttf"});
    const char* const thin[] = {"-", "_", ".", "|", ",", "'", ":", "!", "i", "l", "1"};
    const float cells[] = {4.5f, 5, 6, 7, 8, 9.33f, 11.67f, 12.5f, 14.93f, 17, 23};  // pixels
    for (const float cell : cells)
        for (const char* glyph : thin)
            for (int sixteenths = 0; sixteenths < 16; ++sixteenths) {
                const float shift = float(sixteenths) / 16;
                const float x = origin_x + shift, y = origin_y + shift;
                const image im = draw_frame([&] {
                    glLoadIdentity();
                    glTranslatef(x, y, 0);
                    glScalef(cell, cell, 1);
                    draw_text_spaced(font, glyph, 0);
                });
                const bmp_font_char_info& info = font.glyphs.at(uint8_t(glyph[0]));
                const int left = int(std::floor(x + info.left * cell)) - 1;
                const int right = int(std::ceil(x + info.right * cell)) + 1;
                EXPECT_GT(inked_in_columns(im, left, right), 0)
                    << "\"" << glyph << "\" at " << cell << " pixels a cell, the pen " << shift
                    << " pixel past a pixel's corner";
            }
}

TEST_F(TextDrawing, TextBlockDrawsItsLinesDownToTheOrigin) {
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    ctext block;
    ASSERT_TRUE(block.parse("\\Color[1,0,0]III\\\\\\Center I"));
    const image im = draw_frame([&] {
        glScalef(0.5f, 0.5f, 1);  // cells of 20 pixels: the two lines fit
        block.draw();
    });
    int upper = 0, lower = 0, green = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!lit(im, x, y)) continue;
            (y >= origin_y + 0.5f * cell ? upper : lower) += 1;
            green += im.data[(y * width + x) * 4 + 1] > 96;
        }
    EXPECT_GT(upper, 2 * lower);  // three stems above, one below
    EXPECT_GT(lower, 10);
    EXPECT_EQ(green, 0);  // red text
}

}  // namespace

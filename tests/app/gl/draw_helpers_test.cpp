/*
 * Tests drawing helpers on a 64-pixel offscreen target with the fixed-function pipeline: each test
 * sets an orthographic projection with project, draws, then reads pixels back through lit or
 * pixel_at. Covered are a square outline, a black sphere that covers the clear colour, and text
 * aligned on the pen.
 */
#include "gfx/draw_helpers.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "platform/system.h"
#include "support/gl_test_context.h"

namespace {

constexpr int size = 64;

class DrawHelpers : public gl_test {
  protected:
    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(size, size);
    }
    // A projection of `half` units either side of the target's centre.
    static void project(float half) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-half, half, -half, half, -10, 10);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // A pixel counts as lit when its red channel is over half; the helpers draw in white or black,
    // so red alone separates them.
    static bool lit(int x, int y) { return pixel_at(x, y).r > 128; }
    // Lit columns left and right of the target's centre column on row y.
    static std::pair<int, int> lit_sides(int y) {
        std::pair<int, int> sides;
        for (int x = 0; x < size; ++x)
            if (lit(x, y)) ++(x < size / 2 ? sides.first : sides.second);
        return sides;
    }
};

TEST_F(DrawHelpers, SquareOutlineOfSideTen) {
    clear_to(0, 0, 0, 1);
    project(8);  // 4 pixels a unit: the outline at 12 and 52
    draw_unit_square();
    // Each edge is checked one pixel either way, since a line on a pixel boundary may be
    // rasterised into either neighbour.
    for (int edge : {12, 51}) {
        EXPECT_TRUE(lit(edge, 32) || lit(edge - 1, 32) || lit(edge + 1, 32)) << edge;
        EXPECT_TRUE(lit(32, edge) || lit(32, edge - 1) || lit(32, edge + 1)) << edge;
    }
    EXPECT_FALSE(lit(32, 32));
    EXPECT_FALSE(lit(4, 4));
}

TEST_F(DrawHelpers, BlackSphereHidesWhatIsBehindIt) {
    clear_to(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glColor3f(1, 0, 0);
    // Four units across 64 pixels, sixteen pixels a unit; the translation keeps the sphere inside
    // the near and far planes of plus and minus ten.
    project(2);
    glTranslatef(0, 0, -5);
    prepare_black_sphere();
    // Black at the centre although the colour is red and texturing and blending were on; the
    // corner keeps the white clear colour.
    EXPECT_EQ(pixel_at(32, 32), (rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(2, 2), (rgba{255, 255, 255, 255}));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(DrawHelpers, TextAlignsOnThePenAndMovesDownALine) {
    glyph_font.textures.clear();  // the names of an earlier test's context are gone
    ASSERT_TRUE(init_freetype());
    set_font_bitmap_size(1024, 64);
    ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
    // One unit a pixel, so the scale below makes one text unit sixteen pixels.
    project(size / 2.0f);
    const struct {
        int align;
        bool left, right;
    } cases[] = {{ALIGN_LEFT, false, true}, {ALIGN_CENTER, true, true}, {ALIGN_RIGHT, true, false}};
    for (const auto& c : cases) {
        clear_to(0, 0, 0, 1);
        glLoadIdentity();
        glScalef(16, 16, 1);
        glColor3f(1, 1, 1);
        draw_text_aligned("HH", c.align, true);
        const auto [left, right] = lit_sides(38);  // through the middle of the capitals
        EXPECT_EQ(left > 0, c.left) << c.align;
        EXPECT_EQ(right > 0, c.right) << c.align;
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        EXPECT_FLOAT_EQ(m[12], 0) << "the pen is back where it was";
        EXPECT_FLOAT_EQ(m[13], -16) << "then one line down";
    }
    // Fonts and settings are shared with later tests, so both are put back.
    release_font_faces();
    global_settings = {};
}

}  // namespace

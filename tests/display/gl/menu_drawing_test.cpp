/*
 * Checks, in an offscreen GL context, how the menu cascade and the blackout are drawn. SetUp saves
 * the menu settings and the named colours, gives each menu colour key a pure colour, loads one
 * font and draws to a SIZE-square target. TearDown puts the settings and colours back and empties
 * the menu globals that each test fills directly. project_cascade_plane aims the frustum so that
 * the cascade's plane fills the target, and panel_pixel turns a point on the panel into the pixel
 * read there. Drawing, and any change to named_colors, runs under scene_lock.
 */
#include "display/menu_drawing.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "display/menu_keyword_tables.h"
#include "formats/color_table.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/image_files.h"
#include "gfx/ui_strings.h"
#include "platform/system.h"
#include "script/view_params.h"
#include "support/gl_test_context.h"

namespace {

// The side of the offscreen target in pixels, used both to draw and to read back.
constexpr int SIZE = 256;
// Half the width the view shows at the cascade's distance, in virtual-screen units.
constexpr float HALF_VIEW = 108;

// Every field other than the kind and the text key keeps its default.
menu_item2 command_item(const std::string& text_key) {
    menu_item2 item;
    item.kind = ITEM_COMMAND;
    item.text_key = text_key;
    return item;
}

class MenuDrawing : public gl_test {
  protected:
    void SetUp() override {
        gl_test::SetUp();
        saved_menu_ = global_settings.menu;
        saved_colors_ = named_colors;
        // With bg_alpha 1 the background pixels can be compared exactly with MenuBackground's
        // blue.
        global_settings.menu.bg_alpha = 1;
        // Each part gets its own channel: the title is red, the highlight green, and the
        // background and border blue, so a pixel's colour tells which part drew it.
        for (const auto& [key, value] : {std::pair{"MenuTitle", "#FF0000"},
                                         {"MenuHighlight1", "#00FF00"},
                                         {"MenuHighlight2", "#00FF00"},
                                         {"MenuBackground1", "#0000FF"},
                                         {"MenuBackground2", "#0000FF"},
                                         {"MenuText", "#FFFFFF"},
                                         {"MenuSelect", "#FFFF00"},
                                         {"MenuBorder", "#0000FF"}})
            set_color_by_key(key, value);
        set_font_bitmap_size(1024, 64);
        ASSERT_TRUE(init_freetype());
        ASSERT_TRUE(reload_fonts(fonts_folders(), {"DejaVuSans.ttf"}, 0));
        // The textures are cleared here and in TearDown so that none carry over from one test's
        // context into the next.
        glyph_font.textures.clear();
        draw_offscreen(SIZE, SIZE);
    }
    void TearDown() override {
        global_settings.menu = saved_menu_;
        named_colors = saved_colors_;
        menu_list.clear();
        menu_stack.clear();
        menu_fade_level = 0;
        glyph_font.textures.clear();
        gl_test::TearDown();
    }

    // The view's camera at the origin, the cascade's plane HALF_VIEW wide on each side.
    static void project_cascade_plane() {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // d is 1.2 × screen_z. A half-width of HALF_VIEW/d at the near plane n = 1 grows to
        // exactly ±HALF_VIEW at distance d.
        const float n = 1, d = 1.2f * global_settings.configuration.screen_z;
        glFrustum(-HALF_VIEW / d * n, HALF_VIEW / d * n, -HALF_VIEW / d * n, HALF_VIEW / d * n, n, 1000);
        glMatrixMode(GL_MODELVIEW);
    }

    // The pixel of a point of the root panel, in panel units from its top-left corner.
    static rgba panel_pixel(float u, float v) {
        // s is one panel unit in virtual-screen units: 0.055 × screen_w × text_size.
        const float s = global_settings.configuration.screen_w * 0.055f * global_settings.menu.text_size;
        const float x = -0.5f * global_settings.configuration.screen_w + s * (0.5f + u);
        // y grows upward, so negative v lies below the panel's top edge.
        const float y = 0.5f * global_settings.configuration.screen_w + s * (-0.5f + v);
        // This maps [-HALF_VIEW, HALF_VIEW] onto [0, SIZE). For example, x = 0 gives pixel 128 and
        // x = 54 gives pixel 192.
        return pixel_at(int((x / HALF_VIEW + 1) / 2 * SIZE), int((y / HALF_VIEW + 1) / 2 * SIZE));
    }

    decltype(global_settings.menu) saved_menu_;
    color_table saved_colors_;
};

TEST_F(MenuDrawing, TheSelectedRowIsHighlightedAndTheTitleDrawnInItsColour) {
    set_ui_text("TEST_MENU_TITLE", "Planets and moons");
    menu2 menu;
    menu.key = "TEST_MENU_TITLE";
    menu_item2 child = command_item("Child");
    child.kind = CHILD_MENU;
    menu.items = {command_item("A"), command_item("B"), command_item("C"), child};
    menu_list = {menu};
    // Only menu 0 is open, with row 1 selected; the pixels checked below rely on that row.
    menu_stack = {{0, 1}};
    // A fade level of 1 lets the colours reach the full values compared below.
    menu_fade_level = 1;
    clear_to(0, 0, 0, 1);
    project_cascade_plane();
    {
        const std::lock_guard lock(scene_lock());
        draw_menus(kvl_draw_struct{}, 0.5f, 0.5f, 0);
    }
    // Rows start 0.9 units below the 1.1-unit title; the band of row 1 spans v = -3 to -4.
    EXPECT_EQ(panel_pixel(4, -3.5f), (rgba{0, 255, 0, 255}));
    EXPECT_EQ(panel_pixel(4, -2.5f), (rgba{0, 0, 255, 255})) << "row 0 is not highlighted";
    EXPECT_EQ(panel_pixel(4, -4.5f), (rgba{0, 0, 255, 255}));
    int title_pixels = 0;
    // This counts the clearly red pixels in the title's band. Needing more than 20 allows for
    // antialiased glyph edges.
    for (float u = 0.4f; u < 6; u += 0.05f)
        for (float v = -1.5f; v < -0.6f; v += 0.05f) {
            const rgba c = panel_pixel(u, v);
            title_pixels += c.r > 200 && c.g < 60 && c.b < 60;
        }
    EXPECT_GT(title_pixels, 20);
    const image im = read_rgba(0, 0, SIZE, SIZE);
    // save_image_file returns an empty string when it succeeds.
    EXPECT_EQ(save_image_file(im, "menu_cascade_test.png"), "") << "written for a look at the cascade";
}

// A table from the controller may lack the menu keys: each one the drawing asks for is appended with
// its built-in colour while the panel is drawn, which must not move the colours the panel holds.
TEST_F(MenuDrawing, ATableWithoutTheMenuColoursStillDrawsThePanel) {
    menu2 menu;
    menu.items = {command_item("A"), command_item("B")};
    menu_list = {menu};
    menu_stack = {{0, 0}};
    menu_fade_level = 1;
    {
        const std::lock_guard lock(scene_lock());
        named_colors = {};  // no room kept: each key appended moves the colours
    }
    clear_to(0, 0, 0, 1);
    project_cascade_plane();
    {
        const std::lock_guard lock(scene_lock());
        draw_menus(kvl_draw_struct{}, 0.5f, 0.5f, 0);
    }
    const image im = read_rgba(0, 0, SIZE, SIZE);
    int lit = 0;
    // The step is 4 bytes, one RGBA pixel. The target was cleared to black, so any pixel with
    // colour was drawn by the panel.
    for (size_t i = 0; i < size_t(im.byte_size); i += 4)
        lit += im.data[i] + im.data[i + 1] + im.data[i + 2] > 0;
    EXPECT_GT(lit, 100) << "the panel is drawn";
}

TEST_F(MenuDrawing, AnEntryNamingNoMenuDrawsNothing) {
    // menu_list is empty, so the entry's menu index 3 names no menu.
    menu_stack = {{3, 0}};
    menu_fade_level = 1;
    clear_to(0, 0, 0, 1);
    project_cascade_plane();
    draw_menus(kvl_draw_struct{}, 0.5f, 0.5f, 0);
    const image im = read_rgba(0, 0, SIZE, SIZE);
    // Only blue is checked because the background and the border, the panel's largest parts, are
    // blue.
    for (size_t i = 0; i < size_t(im.byte_size); i += 4) ASSERT_EQ(im.data[i + 2], 0) << "pixel " << i / 4;
}

TEST_F(MenuDrawing, ABlackoutDarkensTheViewByItsLevel) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-1, 1, -1, 1, 1, 100);
    // The same planes as the glFrustum above.
    const frustum near_range(-1, 1, -1, 1, 1, 100);
    clear_to(1, 1, 1, 1);
    // Level 0.25 leaves a quarter of the white: 255 × 0.25 ≈ 64, with 1 of tolerance for rounding.
    draw_blackout(near_range, 0.25f);
    for (auto [x, y] : {std::pair{0, 0}, {SIZE / 2, SIZE / 2}, {SIZE - 1, SIZE - 1}}) {
        const rgba c = pixel_at(x, y);
        EXPECT_NEAR(c.r, 64, 1);
        EXPECT_NEAR(c.g, 64, 1);
        EXPECT_NEAR(c.b, 64, 1);
    }
    clear_to(1, 1, 1, 1);
    // At level 1 the view is unchanged.
    draw_blackout(near_range, 1);
    EXPECT_EQ(pixel_at(SIZE / 2, SIZE / 2), (rgba{255, 255, 255, 255}));
}

}  // namespace

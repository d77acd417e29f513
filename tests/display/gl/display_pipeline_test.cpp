// The frame pipeline over the default layouts, each view's last layer (the blackout, at full strength)
// filling its rectangle with the "Blackout" colour: where each scene lands (the left eye's rectangles
// found by leaving it out with SINGLE_EYE), how the colour masks and the grey anaglyph combine the
// eyes, the off-screen path of a scene with two windows, the order of a view's layers and the window
// buttons' brightness.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "display/framebuffer_stack.h"
#include "display/menu_keyword_tables.h"
#include "display/onscreen_menus.h"
#include "display/retained_frame.h"
#include "display/scene_rendering.h"
#include "display/stereo.h"
#include "display/window_frame.h"
#include "display/window_hit_tests.h"
#include "formats/color_table.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/gl_context_setup.h"
#include "scene/scene_state.h"
#include "script/switches.h"
#include "script/view_params.h"
#include "support/gl_test_context.h"

namespace {

constexpr int W = 160, H = 120;

const rgba clear_colour{0, 0, 0, 255};
const rgba view_colour{240, 40, 80, 255};

class DisplayPipeline : public gl_test {
  protected:
    kvl_settings saved = global_settings;
    color_table saved_colors = named_colors;
    const float saved_fade = screen_fade_level;
    frame_parameters frame;

    void SetUp() override {
        gl_test::SetUp();
        clear_all_switches();
        mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
        global_settings.window = {0, 0, W, H};
        setup_windows_and_scenes(false);
        for (int w = 0; w < DRAW_WINDOW_COUNT; ++w) resize_draw_window(w, W, H);
        // Every built-in colour in the table, as the settings leave it at start-up.
        for (const default_color_tag& tag : default_color_list) resolve_color_index(tag.key);
        set_color_by_key("Blackout", "#F02850");
        screen_fade_level = 0;
        draw_offscreen(W, H);
    }
    void TearDown() override {
        mode_array[MODE_DISPMODE] = MODE_DISPLAY_NORMAL;
        clear_all_switches();
        for (kvl_draw_window& dw : draw_windows) dw = {};
        release_retained_frame();
        global_settings = saved;
        named_colors = saved_colors;
        screen_fade_level = saved_fade;
        gl_test::TearDown();
    }
    void draw_mode(int display_mode) {
        glClearColor(0, 0, 0, 1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        draw_window_scenes(display_mode, &frame);
    }
};

// Each mode drawn with both eyes, then with the right eye alone: the corners the left eye leaves
// clear are its own.
TEST_F(DisplayPipeline, EveryDisplayModePutsItsEyesWhereTheLayoutSays) {
    const rgba c = view_colour, o = clear_colour;
    const uint8_t grey = luma(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b));
    const rgba g{grey, grey, grey, 255}, cyan_part{0, c.g, c.b, 255};
    struct corners {
        rgba lower_left, lower_right, upper_left, upper_right;
    };
    const struct {
        int mode;
        corners both, right_only;
        bool check_right_only = true;
    } cases[] = {
        {MODE_DISPLAY_NORMAL, {c, c, c, c}, {c, c, c, c}},
        // The grey eyes are composed from a read-back of the left one, which SINGLE_EYE leaves out.
        {MODE_DISPLAY_ANAGLYPH, {g, g, g, g}, {}, false},
        {MODE_DISPLAY_COLOR_ANAGLYPH, {c, c, c, c}, {cyan_part, cyan_part, cyan_part, cyan_part}},
        {MODE_DISPLAY_SIDE_BY_SIDE, {c, c, c, c}, {o, c, o, c}},
        {MODE_DISPLAY_TOP_AND_BOTTOM, {c, c, c, c}, {c, c, o, o}},
        // The fisheye disc leaves the corners clear.
        {MODE_DISPLAY_DOME_MASTER, {o, o, o, o}, {o, o, o, o}},
    };
    const auto expect_corners = [](const corners& want) {
        EXPECT_EQ(pixel_at(10, 10), want.lower_left);
        EXPECT_EQ(pixel_at(W - 10, 10), want.lower_right);
        EXPECT_EQ(pixel_at(10, H - 10), want.upper_left);
        EXPECT_EQ(pixel_at(W - 10, H - 10), want.upper_right);
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        set_switch_bit(SWITCH_SINGLE_EYE, false);
        draw_mode(k.mode);
        expect_corners(k.both);
        if (!k.check_right_only) continue;
        set_switch_bit(SWITCH_SINGLE_EYE, true);
        draw_mode(k.mode);
        SCOPED_TRACE("right eye only");
        expect_corners(k.right_only);
    }
    EXPECT_TRUE(framebuffer_stack.empty());
}

TEST_F(DisplayPipeline, SizedDrawingMapsTheLayoutOntoTheOutput) {
    // Side by side onto the left half-width of the target: each eye a quarter, the right eye's from W / 4.
    glClearColor(0, 0, 0, 1);
    draw_window_scenes_sized(MODE_DISPLAY_SIDE_BY_SIDE, W / 2, H, &frame);
    EXPECT_EQ(pixel_at(5, H / 2), view_colour);
    EXPECT_EQ(pixel_at(W / 2 - 5, H / 2), view_colour);
    EXPECT_EQ(pixel_at(W / 2 + 1, H / 2), clear_colour);
    EXPECT_EQ(pixel_at(W - 5, H / 2), clear_colour);
    set_switch_bit(SWITCH_SINGLE_EYE, true);
    draw_window_scenes_sized(MODE_DISPLAY_SIDE_BY_SIDE, W / 2, H, &frame);
    EXPECT_EQ(pixel_at(W / 4 - 1, H / 2), clear_colour);
    EXPECT_EQ(pixel_at(W / 4, H / 2), view_colour);
    EXPECT_EQ(pixel_at(W / 2 - 1, 0), view_colour);
    EXPECT_EQ(pixel_at(W / 2 - 1, H - 1), view_colour);
    EXPECT_EQ(pixel_at(W / 2, H / 2), clear_colour);
}

TEST_F(DisplayPipeline, AnaglyphBuffersAreTheViewsSize) {
    draw_mode(MODE_DISPLAY_ANAGLYPH);
    EXPECT_EQ(anaglyph_combined_buffer.width, W);
    EXPECT_EQ(anaglyph_combined_buffer.height, H);
    EXPECT_EQ(anaglyph_combined_buffer.data.size(), size_t(W * H * 3));
}

TEST_F(DisplayPipeline, SceneWithTwoWindowsGoesThroughItsFrameBuffer) {
    kvl_draw_window& dw = draw_windows[0];
    kvl_scene& scene = dw.scenes[0];
    scene.windows.push_back(scene.windows[0]);
    scene.windows[0].area = {0, 0, W / 2, H};
    scene.windows[1].area = {W / 2, 0, W, H};
    resize_draw_window(0, W, H);
    check_fbo_support();
    init_draw_window_framebuffers();
    target.bind();
    ASSERT_NE(scene.frame_buffer.framebuffer, 0u);
    EXPECT_EQ(scene.frame_buffer.width, W / 2);
    EXPECT_EQ(draw_windows[3].scenes[0].frame_buffer.framebuffer, 0u) << "one window: drawn straight";
    const GLint test_target = gl_integer(GL_FRAMEBUFFER_BINDING);
    draw_mode(MODE_DISPLAY_NORMAL);
    EXPECT_EQ(gl_integer(GL_FRAMEBUFFER_BINDING), test_target) << "the bound target again";
    EXPECT_EQ(pixel_at(10, 10), view_colour);
    EXPECT_EQ(pixel_at(W - 10, H - 10), view_colour);
    // The one view was drawn into the scene's own buffer, all of it, and both windows show that.
    glBindFramebuffer(GL_FRAMEBUFFER, scene.frame_buffer.framebuffer);
    EXPECT_EQ(pixel_at(0, 0), view_colour);
    EXPECT_EQ(pixel_at(W / 2 - 1, H - 1), view_colour);
    target.bind();
    // Half-width windows showing a view of the whole window's aspect.
    EXPECT_FLOAT_EQ(view_pixel_scale.scale_x, 1);
    EXPECT_FLOAT_EQ(view_pixel_scale.aspect_ratio, 0.5f);
}

// The menus only in their sub-mode when the view shows them; the blackout over them, last. The
// read-out, title page and overlays between them are the guides' and draw only what their own tests
// show.
TEST_F(DisplayPipeline, ViewLayersComeInTheirOrder) {
    const uint8_t saved_page = title_page;
    const auto saved_menu = global_settings.menu;
    global_settings.menu.visible = true;
    global_settings.menu.bg_alpha = 1;
    set_color_by_key("MenuBackground1", "#0000FF");
    set_color_by_key("MenuBackground2", "#0000FF");
    menu_item2 item;
    item.kind = ITEM_COMMAND;
    item.text_key = "A";
    menu2 menu;
    menu.items = {item, item, item};
    menu_list = {menu};
    menu_stack = {{0, 0}};
    menu_fade_level = 1;
    // The view's camera at the origin; the cascade's plane 108 units to each side.
    const float d = 1.2f * global_settings.configuration.screen_z, half = 108 / d;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glFrustum(-half, half, -half, half, 1, 1000);
    glMatrixMode(GL_MODELVIEW);
    kvl_draw_struct draw;
    draw.viewport = {0, W, 0, H, W, H};
    draw.render_camera.near_frustum = {-half, half, -half, half, 1, 1000};
    const auto count_menu_pixels = [] {
        const image im = read_rgba(0, 0, W, H);
        int n = 0;
        for (size_t i = 0; i < size_t(im.byte_size); i += 4) n += im.data[i + 2] == 255 && im.data[i] == 0;
        return n;
    };
    const struct {
        int sub_mode;
        float fade;
        bool menus;
        bool menu_shows;
    } cases[] = {
        {SUBMODE_MENU, 1, true, true},
        {SUBMODE_MENU, 1, false, false},
        {SUBMODE_SETTING, 1, true, false},
        {SUBMODE_MENU, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sub_mode << " fade " << c.fade << " menus " << c.menus);
        clear_to(0, 0, 0, 1);
        draw.sub_mode = c.sub_mode;
        title_page = TITLE_PAGE_NONE;
        screen_fade_level = c.fade;
        {
            const std::lock_guard lock(scene_lock());
            draw_view(draw, false, c.menus);
        }
        if (c.menu_shows) {
            EXPECT_GT(count_menu_pixels(), 20);
        } else {
            EXPECT_EQ(count_menu_pixels(), 0);
        }
        if (c.fade == 0) {
            EXPECT_EQ(pixel_at(W / 2, H / 2), view_colour) << "the blackout over the menus";
        }
    }
    menu_list.clear();
    menu_stack.clear();
    menu_fade_level = 0;
    global_settings.menu = saved_menu;
    title_page = saved_page;
}

TEST_F(DisplayPipeline, HoveredButtonsShowInThreeBrightnesses) {
    clear_to(0, 0, 0, 1);
    // Time group at (112, 96)-(160, 120): its minus button's centre (124, 108), the plus's (148, 108).
    draw_current_window_2d(true, W, H);
    EXPECT_EQ(pixel_at(124, 108), clear_colour) << "hidden until hovered";
    kvl_draw_window& dw = draw_windows[0];
    update_hover(dw, 150, H - 108, false);
    draw_current_window_2d(true, W, H);
    EXPECT_NEAR(pixel_at(124, 108).g, 128, 1);
    EXPECT_NEAR(pixel_at(148, 108).g, 179, 1);
    update_hover(dw, 150, H - 108, true);
    draw_current_window_2d(true, W, H);
    EXPECT_EQ(pixel_at(148, 108).g, 255);
    EXPECT_EQ(pixel_at(148, 108).r, 0);
}

// Every scene's buttons in one pass, one unit a pixel from the lower left corner, drawn over a
// depth test that would hide them; the caller's projection, depth test and texturing come back.
TEST_F(DisplayPipeline, TheTwoDimensionalPassDrawsEveryScenesButtonsInPixels) {
    mode_array[MODE_DISPMODE] = MODE_DISPLAY_SIDE_BY_SIDE;
    kvl_draw_window& dw = draw_windows[MODE_DISPLAY_SIDE_BY_SIDE];
    ASSERT_EQ(dw.scenes.size(), 2u);
    std::vector<int_rect> minus_buttons;
    for (kvl_scene& scene : dw.scenes)
        for (kvl_window& window : scene.windows)
            for (kvl_window_button_group& group : window.button_groups) {
                group.hover = 1;
                minus_buttons.push_back(group.buttons[0].placed);
            }
    ASSERT_FALSE(minus_buttons.empty());
    clear_to(0, 0, 0, 1);
    glClearDepth(0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glScalef(2, 2, 2);
    draw_current_window_2d(true, W, H);
    for (const int_rect& b : minus_buttons) {
        SCOPED_TRACE(b.x0);
        EXPECT_NEAR(pixel_at((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2).g, 128, 1);
    }
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "texturing stays off after the pass";
    float projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_FLOAT_EQ(projection[0], 2);
    glDisable(GL_DEPTH_TEST);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

namespace {

TEST_F(DisplayPipeline, FrameIsRetainedAndCopiedToTheBoundTarget) {
    check_fbo_support();
    ASSERT_TRUE(fbo_supported);
    const GLint test_target = gl_integer(GL_FRAMEBUFFER_BINDING);
    clear_to(0, 0, 1, 1);
    draw_frame_contents(&frame);
    EXPECT_EQ(gl_integer(GL_FRAMEBUFFER_BINDING), test_target);
    EXPECT_EQ(pixel_at(W / 2, H / 2), view_colour);
    // Whatever is drawn over the window afterwards is not in the retained picture.
    clear_to(1, 0, 0, 1);
    image im;
    ASSERT_TRUE(read_retained_frame(im));
    ASSERT_EQ(im.width, W);
    ASSERT_EQ(im.height, H);
    const size_t i = (size_t(H / 2) * W + W / 2) * 3;
    EXPECT_EQ((rgba{im.data[i], im.data[i + 1], im.data[i + 2], 255}), view_colour);
}

TEST_F(DisplayPipeline, SizeReadoutDarkensTheFrameWhileSizing) {
    check_fbo_support();
    window_sizing = true;
    draw_frame_contents(&frame);
    window_sizing = false;
    const rgba corner = pixel_at(2, 2);
    EXPECT_NEAR(corner.r, 0.7 * view_colour.r, 2);
    EXPECT_NEAR(corner.g, 0.7 * view_colour.g, 2);
}

}  // namespace

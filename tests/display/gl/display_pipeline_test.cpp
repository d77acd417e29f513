// The frame pipeline over the default layouts, each view's last layer (the blackout) filling its rectangle
// with one colour per eye: where each scene lands, how the colour masks and the grey anaglyph combine the
// eyes, the off-screen path of a scene with two windows, the order of a view's layers and the
// window buttons' brightness.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/seam.h"
#include "display/framebuffer_stack.h"
#include "display/retained_frame.h"
#include "display/scene_rendering.h"
#include "display/stereo.h"
#include "display/view_layers.h"
#include "display/window_frame.h"
#include "display/window_hit_tests.h"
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
const rgba left_colour{240, 40, 80, 255};
const rgba right_colour{20, 200, 120, 255};
const rgba centre_colour{100, 100, 100, 255};

struct fake_view_record {
    int_rect view;
    GLint framebuffer = 0;
};
std::vector<fake_view_record> fake_views;

rgba eye_colour(eye_role role) {
    return role == eye_role::left ? left_colour : role == eye_role::right ? right_colour : centre_colour;
}

std::vector<std::string> layer_calls;

// The scene whose view is drawn: its draw list is the view's.
const kvl_scene* scene_drawing(const kvl_draw_struct& draw) {
    for (const kvl_draw_window& dw : draw_windows)
        for (const kvl_scene& scene : dw.scenes)
            if (&scene.z_list == draw.z_list) return &scene;
    return nullptr;
}

// The blackout of ui, the last layer of a view, painting the view's rectangle.
void paint_eye(const kvl_draw_struct& draw, float) {
    const kvl_scene* scene = scene_drawing(draw);
    if (!scene) return;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    const view_rect& v = draw.viewport;
    const int_rect view{v.left, v.top, v.left + v.width, v.top + v.height};
    fake_views.push_back({view, framebuffer});
    const rgba c = eye_colour(scene->eye_role);
    glPushAttrib(GL_SCISSOR_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x0, view.y0, view.width(), view.height());
    glClearColor(float(c.r) / 255, float(c.g) / 255, float(c.b) / 255, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glPopAttrib();
}

class DisplayPipeline : public gl_test {
  protected:
    kvl_settings saved = global_settings;
    seam_guard<view_layer_services> layers{view_layer_calls};
    const float saved_fade = screen_fade_level;
    frame_parameters frame;

    void SetUp() override {
        gl_test::SetUp();
        clear_all_switches();
        mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
        global_settings.window = {0, 0, W, H};
        setup_windows_and_scenes(false);
        for (int w = 0; w < DRAW_WINDOW_COUNT; ++w) resize_draw_window(w, W, H);
        view_layer_calls.blackout = paint_eye;
        screen_fade_level = 0.5f;
        fake_views.clear();
        layer_calls.clear();
        draw_offscreen(W, H);
    }
    void TearDown() override {
        mode_array[MODE_DISPMODE] = MODE_DISPLAY_NORMAL;
        clear_all_switches();
        for (kvl_draw_window& dw : draw_windows) dw = {};
        release_retained_frame();
        global_settings = saved;
        screen_fade_level = saved_fade;
        gl_test::TearDown();
    }
    void draw_mode(int display_mode) {
        glClearColor(0, 0, 0, 1);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        draw_window_scenes(display_mode, &frame);
    }
};

TEST_F(DisplayPipeline, EveryDisplayModePutsItsEyesWhereTheLayoutSays) {
    const auto combined = [](rgba l, rgba r) { return rgba{l.r, r.g, r.b, 255}; };
    const auto grey = [](rgba l, rgba r) {
        const int ry = luma(uint8_t(r.r), uint8_t(r.g), uint8_t(r.b));
        return rgba{luma(uint8_t(l.r), uint8_t(l.g), uint8_t(l.b)), ry, ry, 255};
    };
    const struct {
        int mode;
        rgba lower_left, lower_right, upper_left, upper_right;
    } cases[] = {
        {MODE_DISPLAY_NORMAL, centre_colour, centre_colour, centre_colour, centre_colour},
        {MODE_DISPLAY_ANAGLYPH, grey(left_colour, right_colour), grey(left_colour, right_colour),
         grey(left_colour, right_colour), grey(left_colour, right_colour)},
        {MODE_DISPLAY_COLOR_ANAGLYPH, combined(left_colour, right_colour),
         combined(left_colour, right_colour), combined(left_colour, right_colour),
         combined(left_colour, right_colour)},
        {MODE_DISPLAY_SIDE_BY_SIDE, left_colour, right_colour, left_colour, right_colour},
        {MODE_DISPLAY_TOP_AND_BOTTOM, right_colour, right_colour, left_colour, left_colour},
        // Its cube faces draw the world, which these fakes leave out: the cleared colour.
        {MODE_DISPLAY_DOME_MASTER, clear_colour, clear_colour, clear_colour, clear_colour},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        draw_mode(c.mode);
        EXPECT_EQ(pixel_at(10, 10), c.lower_left);
        EXPECT_EQ(pixel_at(W - 10, 10), c.lower_right);
        EXPECT_EQ(pixel_at(10, H - 10), c.upper_left);
        EXPECT_EQ(pixel_at(W - 10, H - 10), c.upper_right);
    }
    EXPECT_TRUE(framebuffer_stack.empty());
}

TEST_F(DisplayPipeline, SizedDrawingMapsTheLayoutOntoTheOutput) {
    // Side by side onto the left half-width of the target: each eye a quarter.
    glClearColor(0, 0, 0, 1);
    draw_window_scenes_sized(MODE_DISPLAY_SIDE_BY_SIDE, W / 2, H, &frame);
    EXPECT_EQ(pixel_at(5, H / 2), left_colour);
    EXPECT_EQ(pixel_at(W / 2 - 5, H / 2), right_colour);
    EXPECT_EQ(pixel_at(W - 5, H / 2), clear_colour);
    ASSERT_EQ(fake_views.size(), 2u);
    EXPECT_EQ(fake_views[1].view, (int_rect{W / 4, 0, W / 2, H}));
}

TEST_F(DisplayPipeline, SingleEyeLeavesTheLeftScenesClear) {
    set_switch_bit(SWITCH_SINGLE_EYE, true);
    draw_mode(MODE_DISPLAY_SIDE_BY_SIDE);
    EXPECT_EQ(pixel_at(10, H / 2), clear_colour);
    EXPECT_EQ(pixel_at(W - 10, H / 2), right_colour);
    ASSERT_EQ(fake_views.size(), 1u);
    EXPECT_EQ(fake_views[0].view, (int_rect{W / 2, 0, W, H}));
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
    ASSERT_EQ(fake_views.size(), 1u) << "one view for both windows";
    EXPECT_EQ(fake_views[0].framebuffer, GLint(scene.frame_buffer.framebuffer));
    EXPECT_EQ(fake_views[0].view, (int_rect{0, 0, W / 2, H}));
    EXPECT_EQ(gl_integer(GL_FRAMEBUFFER_BINDING), test_target) << "the bound target again";
    EXPECT_EQ(pixel_at(10, 10), centre_colour);
    EXPECT_EQ(pixel_at(W - 10, H - 10), centre_colour);
    // Half-width windows showing a view of the whole window's aspect.
    EXPECT_FLOAT_EQ(view_pixel_scale.scale_x, 1);
    EXPECT_FLOAT_EQ(view_pixel_scale.aspect_ratio, 0.5f);
}

// The blackout last; the menus only in their sub-mode when the view shows them.
// The read-out, title page and overlays between them are the guides' and draw only what their
// own tests show.
TEST_F(DisplayPipeline, ViewLayersComeInTheirOrder) {
    view_layer_calls.menus = [](const kvl_draw_struct&, float, float, float) {
        layer_calls.push_back("menus");
    };
    view_layer_calls.blackout = [](const kvl_draw_struct&, float) { layer_calls.push_back("blackout"); };
    const uint8_t saved_page = title_page;
    kvl_draw_struct draw;
    draw.viewport = {0, W, 0, H, W, H};
    const struct {
        int sub_mode;
        uint8_t page;
        float fade;
        bool menus;
        std::vector<std::string> calls;
    } cases[] = {
        {SUBMODE_SETTING, 2, 0.5f, true, {"blackout"}},
        {SUBMODE_MENU, TITLE_PAGE_NONE, 0.5f, true, {"menus", "blackout"}},
        {SUBMODE_MENU, TITLE_PAGE_NONE, 1, false, {}},
    };
    for (const auto& c : cases) {
        layer_calls.clear();
        draw.sub_mode = c.sub_mode;
        title_page = c.page;
        screen_fade_level = c.fade;
        draw_view(draw, false, c.menus);
        EXPECT_EQ(layer_calls, c.calls);
    }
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
    EXPECT_EQ(pixel_at(W / 2, H / 2), centre_colour);
    // Whatever is drawn over the window afterwards is not in the retained picture.
    clear_to(1, 0, 0, 1);
    image im;
    ASSERT_TRUE(read_retained_frame(im));
    ASSERT_EQ(im.width, W);
    ASSERT_EQ(im.height, H);
    const size_t i = (size_t(H / 2) * W + W / 2) * 3;
    EXPECT_EQ((rgba{im.data[i], im.data[i + 1], im.data[i + 2], 255}), centre_colour);
}

TEST_F(DisplayPipeline, SizeReadoutDarkensTheFrameWhileSizing) {
    check_fbo_support();
    window_sizing = true;
    draw_frame_contents(&frame);
    window_sizing = false;
    const rgba corner = pixel_at(2, 2);
    EXPECT_NEAR(corner.r, 70, 2);
    EXPECT_NEAR(corner.g, 70, 2);
}

}  // namespace

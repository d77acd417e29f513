// The default layouts of the seven display modes, the frustum pair rule, the layout mapping, the eye
// positions and frusta of stereo pairs, and the window buttons' anchoring and hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "display/display_layout.h"
#include "display/layout_mapping.h"
#include "display/stereo.h"
#include "display/window_hit_tests.h"
#include "support/one_window.h"

namespace {

// Tests the display layout code in six areas: the default draw windows that build_draw_windows
// makes for each display mode, and set_frustum_pair's near and far frusta; map_area and
// layout_draw_window scaling layout areas to pixels, and centred_square for dome output; the
// stereo eye positions and frusta, and anaglyph luma; the corner anchoring, hit tests and hover
// states of window buttons; and enum names looked up without regard to case. The fixtures that
// change global_settings copy it when built and restore it in TearDown. expected_scenes lists, per
// mode, the scenes a default build should hold, and the main test checks them at three window
// sizes.
class DefaultLayouts : public testing::Test {
  protected:
    kvl_settings saved = global_settings;
    void TearDown() override { global_settings = saved; }
    void build(int width, int height, bool network = false) {
        // The window position 10, 20 shows up only in network mode, as the network test checks.
        // The other layouts start at the origin.
        global_settings.window = {10, 20, width, height};
        build_draw_windows(network);
    }
};

struct scene_row {
    draw_mode mode;
    eye_role role;
    eye_shift shift;
    int_rect area;
    size_t groups;
    float amplification;
};

// Mode 0 is one centred scene. Modes 1 and 2 are colour pairs where only the left eye carries the
// two button groups. Mode 3 splits at W/2 side by side and mode 4 at H/2 top and bottom, both at
// amplification 2.5. The default case covers modes 5 and 6, one centred scene at amplification 4.
std::vector<scene_row> expected_scenes(int display_mode, int W, int H) {
    using enum draw_mode;
    const auto L = eye_role::left, R = eye_role::right, C = eye_role::center;
    const auto SL = eye_shift::left, SR = eye_shift::right, SN = eye_shift::none;
    const int_rect A{0, 0, W, H};
    switch (display_mode) {
    case 0:
        return {{normal, C, SN, A, 2, 1}};
    case 1:
        return {{anaglyph_red, L, SL, A, 2, 1}, {anaglyph_cyan, R, SR, A, 0, 1}};
    case 2:
        return {{red, L, SL, A, 2, 1}, {cyan, R, SR, A, 0, 1}};
    case 3:
        return {{normal, L, SL, {0, 0, W / 2, H}, 2, 2.5f}, {normal, R, SR, {W / 2, 0, W, H}, 2, 2.5f}};
    case 4:
        return {{normal, L, SL, {0, 0, W, H / 2}, 2, 2.5f}, {normal, R, SR, {0, H / 2, W, H}, 2, 2.5f}};
    default:
        return {{normal, C, SN, A, 2, 4}};
    }
}

TEST_F(DefaultLayouts, EveryDisplayModeAtThreeWindowSizes) {
    const struct {
        int width, height;
        float a, b;  // half-extents of the screen plane at ScreenZ
    } sizes[] = {{800, 600, 120, 90}, {1001, 600, 150.15f, 90}, {600, 600, 90, 90}};
    for (const auto& size : sizes) {
        build(size.width, size.height);
        for (int mode = 0; mode < DRAW_WINDOW_COUNT; ++mode) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " mode " << mode);
            const kvl_draw_window& dw = draw_windows[size_t(mode)];
            const std::vector<scene_row> rows = expected_scenes(mode, size.width, size.height);
            ASSERT_EQ(dw.scenes.size(), rows.size());
            EXPECT_EQ(dw.area, (int_rect{0, 0, size.width, size.height}));
            for (size_t i = 0; i < rows.size(); ++i) {
                const kvl_scene& s = dw.scenes[i];
                EXPECT_EQ(s.draw_mode, rows[i].mode);
                EXPECT_EQ(s.eye_role, rows[i].role);
                EXPECT_EQ(s.eye_shift, rows[i].shift);
                ASSERT_EQ(s.windows.size(), 1u);
                EXPECT_EQ(s.windows[0].area, rows[i].area);
                EXPECT_EQ(s.windows[0].pixel, rows[i].area);
                EXPECT_EQ(s.windows[0].button_groups.size(), rows[i].groups);
                EXPECT_FLOAT_EQ(s.factors.amplification, rows[i].amplification);
                EXPECT_FLOAT_EQ(s.configured_aspect, float(size.width) / float(size.height));
                // Mode 5 builds the dome master, mode 6 the equirectangular camera, and the rest a
                // normal camera. Only modes below 5 rescale.
                EXPECT_EQ(s.camera_type, mode == 5   ? camera_type::dome_master
                                         : mode == 6 ? camera_type::equirectangular
                                                     : camera_type::normal_camera);
                EXPECT_EQ(s.rescale, mode < 5);
                const frustum& n = s.local_camera.near_frustum;
                const frustum& f = s.local_camera.far_frustum;
                // The screen plane at 217.3 is scaled onto the near plane at 30. For 800 by 600
                // that gives left = -120·30/217.3 ≈ -16.567.
                EXPECT_NEAR(n.left, -size.a * 30 / 217.3, 1e-3);
                EXPECT_NEAR(n.top, size.b * 30 / 217.3, 1e-3);
                EXPECT_FLOAT_EQ(n.near, 30);
                EXPECT_FLOAT_EQ(n.far, 25000);
                // The far frustum starts at 24500, inside the near frustum's far plane at 25000,
                // so the two overlap. At 800 by 600, right ≈ 120·24500/217.3 ≈ 13529.7, and the
                // loose tolerance allows for float rounding at that size.
                EXPECT_NEAR(f.right, size.a * 24500 / 217.3, 0.05);
                EXPECT_FLOAT_EQ(f.near, 24500);
                EXPECT_FLOAT_EQ(f.far, 2e9f);
            }
        }
    }
}

TEST_F(DefaultLayouts, ButtonGroupsAreTimeTopRightAndZoomBottomRight) {
    build(800, 600);
    const auto& groups = draw_windows[0].scenes[0].windows[0].button_groups;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].corner, CORNER_TOP_RIGHT);
    // Group and button rectangles are relative to the group. The zoom group is 24 wide and 48
    // high, and zoom-in takes its upper half, 24 to 48.
    EXPECT_EQ(groups[0].rect, (int_rect{0, 0, 48, 24}));
    EXPECT_EQ(groups[1].corner, CORNER_BOTTOM_RIGHT);
    EXPECT_EQ(groups[1].rect, (int_rect{0, 0, 24, 48}));
    EXPECT_EQ(groups[1].buttons[0].kind, BUTTON_ZOOM_IN);
    EXPECT_EQ(groups[1].buttons[0].rect, (int_rect{0, 24, 24, 48}));
}

TEST_F(DefaultLayouts, NetworkModeAndDefaultEyeRole) {
    global_settings.configuration.default_eye_role = eye_role::right;
    build(800, 600, true);
    // In network mode the first draw window takes the window's position and size, while the second
    // stays at the origin. A right default eye role also shifts the eye right.
    EXPECT_EQ(draw_windows[0].area, (int_rect{10, 20, 810, 620}));
    EXPECT_EQ(draw_windows[0].scenes[0].eye_role, eye_role::right);
    EXPECT_EQ(draw_windows[0].scenes[0].eye_shift, eye_shift::right);
    EXPECT_EQ(draw_windows[1].area, (int_rect{0, 0, 800, 600}));
}

// A distance from a command file or a peer that is not finite would put every eye at NaN.
TEST_F(DefaultLayouts, TheEyeDistanceCommandKeepsOnlyAFiniteDistance) {
    build(800, 600);
    // Only 7.5 is kept. The NaN and the infinity that follow leave it unchanged.
    set_eye_distance_command(7.5f);
    set_eye_distance_command(std::nanf(""));
    set_eye_distance_command(std::numeric_limits<float>::infinity());
    EXPECT_EQ(global_settings.configuration.eye_distance, 7.5f);
}

TEST(FrustumPair, NearAndFarFromEdgesAtADistance) {
    frustum n, f;
    // Edges given at distance 200 are scaled to each plane. The near plane at 30 gives -100·30/200
    // = -15, and the far plane at 24500 gives -100·24500/200 = -12250 and 50·24500/200 = 6125.
    set_frustum_pair(n, f, -100, 100, -50, 50, 200);
    EXPECT_FLOAT_EQ(n.left, -15);
    EXPECT_FLOAT_EQ(n.right, 15);
    EXPECT_FLOAT_EQ(n.bottom, -7.5f);
    EXPECT_FLOAT_EQ(n.top, 7.5f);
    EXPECT_FLOAT_EQ(n.near, 30);
    EXPECT_FLOAT_EQ(n.far, 25000);
    EXPECT_FLOAT_EQ(f.left, -12250);
    EXPECT_FLOAT_EQ(f.top, 6125);
    EXPECT_FLOAT_EQ(f.near, 24500);
    EXPECT_FLOAT_EQ(f.far, 2e9f);
}

TEST(LayoutMapping, AreasMapOntoPixelsWithYFlipped) {
    const struct {
        layout_mapping m;
        int_rect area, pixels;
    } cases[] = {
        {{600, 600, 0, 0, 600, 600}, {0, 0, 300, 600}, {0, 0, 300, 600}},
        {{600, 600, 0, 0, 600, 600}, {300, 0, 600, 300}, {300, 300, 600, 600}},
        {{1200, 600, 0, 0, 600, 600}, {300, 0, 600, 300}, {600, 300, 1200, 600}},
        {{1001, 600, 0, 0, 1001, 600}, {500, 0, 1001, 600}, {500, 0, 1001, 600}},
        // Products beyond 32 bits.
        {{100000, 100000, 0, 0, 100000, 100000}, {0, 0, 50000, 100000}, {0, 0, 50000, 100000}},
        {{0, 600, 0, 0, 600, 600}, {0, 0, 300, 600}, {}},
        {{600, 600, 0, 0, 0, 600}, {0, 0, 300, 600}, {}},
    };
    // The mapping's first two numbers are the pixel size and its last four the layout rectangle,
    // and y is flipped. For example, area rows 0..300 of a 600-high layout land on pixel rows
    // 300..600, and a 1200-pixel width doubles every x. A zero pixel width or a zero layout width
    // gives an empty rectangle, and 64-bit products keep the 100000 case exact.
    for (const auto& c : cases) EXPECT_EQ(map_area(c.m, c.area), c.pixels);
}

TEST(LayoutMapping, SizedDrawingDoublesTheAspectOfAStretchedSquareLayout) {
    kvl_draw_window dw;
    kvl_scene scene;
    scene.configured_aspect = 1;
    scene.windows.resize(1);
    scene.windows[0].area = {0, 0, 600, 600};
    dw.area = {0, 0, 600, 600};
    dw.scenes.push_back(std::move(scene));
    // Stretching a 600 by 600 layout over 1200 by 600 pixels makes the current aspect the
    // configured 1 times 1200/600 = 2. A later zero width is ignored, so the window keeps its
    // 1200.
    layout_draw_window(dw, 1200, 600);
    EXPECT_FLOAT_EQ(dw.scenes[0].current_aspect, 2);
    EXPECT_EQ(dw.scenes[0].windows[0].pixel, (int_rect{0, 0, 1200, 600}));
    layout_draw_window(dw, 0, 600);
    EXPECT_EQ(dw.width, 1200) << "an empty size is not laid out";
}

TEST(LayoutMapping, DomeSquareIsCentred) {
    // The square takes the shorter side. 1920 by 1080 gives 1080 with x offset (1920 - 1080)/2 =
    // 420, and 600 by 1000 gives y offset 200.
    EXPECT_EQ(centred_square({0, 0, 1920, 1080}), (int_rect{420, 0, 1500, 1080}));
    EXPECT_EQ(centred_square({0, 0, 600, 1000}), (int_rect{0, 200, 600, 800}));
}

class StereoEyes : public testing::Test {
  protected:
    kvl_settings saved = global_settings;
    void TearDown() override { global_settings = saved; }
};

TEST_F(StereoEyes, EyePositionsAlongTheCamerasRightAxis) {
    kvl_scene scene;
    scene.eye_shift = eye_shift::left;
    // Each eye sits half the eye distance from the centre, so 6.4 gives -3.2 for the left eye. The
    // signed offset c is returned alongside the position.
    auto [eye, c] = get_eye_position(scene, 6.4f);
    EXPECT_FLOAT_EQ(c, -3.2f);
    EXPECT_FLOAT_EQ(eye.x, -3.2f);
    EXPECT_FLOAT_EQ(eye.y, 0);
    scene.eye_shift = eye_shift::right;
    EXPECT_FLOAT_EQ(get_eye_position(scene, 6.4f).first.x, 3.2f);
    // Turned 90 degrees about its up (y) axis, the camera's right axis is -z.
    const double h = std::sqrt(0.5);
    scene.local_camera.orientation = {h, 0, h, 0};
    scene.local_camera.position = {1, 2, 3};
    std::tie(eye, c) = get_eye_position(scene, 6.4f);
    EXPECT_NEAR(eye.x, 1, 1e-6);
    EXPECT_NEAR(eye.z, 3 - 3.2, 1e-6);
    // With the local camera already eye-shifted, no further offset is added: c is 0 and the eye
    // stays at the camera position.
    scene.eye_shifted_local_camera = true;
    std::tie(eye, c) = get_eye_position(scene, global_settings.configuration.eye_distance);
    EXPECT_FLOAT_EQ(c, 0);
    EXPECT_EQ(eye, (vector3<float>{1, 2, 3}));
}

TEST_F(StereoEyes, FitEyeFrustumShiftsForTheEye) {
    // The arguments are aspect 2, screen distance 217.3 and eye offset -3.2. Left and right move
    // by 3.2·30/217.3 ≈ 0.44, while top, bottom and depths stay, since aspect 2 already matches
    // the 20 by 10 frustum. At aspect 0.5 the same frustum is expected to come back 10 wide and 20
    // high.
    const frustum f = fit_eye_frustum(frustum(-10, 10, -5, 5, 30, 25000), 2, 217.3f, -3.2f);
    EXPECT_FLOAT_EQ(f.left, -10 + 3.2f * 30 / 217.3f);
    EXPECT_FLOAT_EQ(f.right, 10 + 3.2f * 30 / 217.3f);
    EXPECT_FLOAT_EQ(f.bottom, -5);
    EXPECT_FLOAT_EQ(f.top, 5);
    EXPECT_FLOAT_EQ(f.near, 30);
    EXPECT_FLOAT_EQ(f.far, 25000);
    const frustum tall = fit_eye_frustum(frustum(-10, 10, -5, 5, 30, 25000), 0.5f, 217.3f, 0);
    EXPECT_FLOAT_EQ(tall.left, -5);
    EXPECT_FLOAT_EQ(tall.top, 10);
}

TEST_F(StereoEyes, CalcEyeFrustumKeepsConfiguredFrustaWithoutRescale) {
    kvl_scene scene;
    scene.eye_shift = eye_shift::left;
    scene.local_camera.near_frustum = frustum(-10, 10, -5, 5, 30, 25000);
    scene.local_camera.far_frustum = frustum(-20, 20, -10, 10, 24500, 2e9f);
    eye_view view;
    // Without rescale the configured frusta are kept and only the position moves, whatever aspect
    // is passed. With rescale, aspect 2 shifts the near frustum like fit_eye_frustum, using the
    // configured screen distance.
    scene.rescale = false;
    calc_eye_frustum(scene, view, 3, 6.4f);
    EXPECT_FLOAT_EQ(view.position.x, -3.2f);
    EXPECT_FLOAT_EQ(view.near_frustum.left, -10);
    EXPECT_FLOAT_EQ(view.far_frustum.top, 10);
    scene.rescale = true;
    calc_eye_frustum(scene, view, 2, 6.4f);
    EXPECT_FLOAT_EQ(view.near_frustum.left, -10 + 3.2f * 30 / global_settings.configuration.screen_z);
    EXPECT_FLOAT_EQ(view.far_frustum.bottom, -10);
}

TEST(AnaglyphLuma, WhiteAndPureRed) {
    EXPECT_EQ(luma(255, 255, 255), 255);
    // Pure red giving 76 of 255 matches a red weight near 0.299.
    EXPECT_EQ(luma(255, 0, 0), 76);
    EXPECT_EQ(luma(0, 0, 0), 0);
}

kvl_draw_window window_with_buttons() {
    // one_window_scene brings the two default groups, time and zoom. Below, a one-button group is
    // added at the bottom-left and then added again with its corner changed to top-left, making
    // four groups.
    kvl_scene scene = one_window_scene(800, 600);
    kvl_window_button_group group(CORNER_BOTTOM_LEFT);
    group.add_button(BUTTON_TIME_BACK, {0, 0, 24, 24});
    scene.windows[0].button_groups.push_back(group);
    group.corner = CORNER_TOP_LEFT;
    scene.windows[0].button_groups.push_back(group);
    return laid_out_draw_window(std::move(scene), 800, 600);
}

TEST(WindowButtons, GroupsAnchorToTheirCorners) {
    const kvl_draw_window dw = window_with_buttons();
    const auto& groups = dw.scenes[0].windows[0].button_groups;
    // Placed rectangles count y upward from the bottom of the 800 by 600 window. So the top-right
    // time group lands at y 576..600, the bottom-right zoom group at 0..48, the bottom-left group
    // at 0..24 and the top-left one at 576..600.
    EXPECT_EQ(groups[0].placed, (int_rect{752, 576, 800, 600}));
    EXPECT_EQ(groups[0].buttons[0].placed, (int_rect{752, 576, 776, 600}));
    EXPECT_EQ(groups[0].buttons[1].placed, (int_rect{776, 576, 800, 600}));
    EXPECT_EQ(groups[1].placed, (int_rect{776, 0, 800, 48}));
    EXPECT_EQ(groups[1].buttons[0].placed, (int_rect{776, 24, 800, 48}));
    EXPECT_EQ(groups[2].placed, (int_rect{0, 0, 24, 24}));
    EXPECT_EQ(groups[3].placed, (int_rect{0, 576, 24, 600}));
}

TEST(WindowButtons, SharedEdgeHitsTheFirstAndHoversBoth) {
    kvl_draw_window dw = window_with_buttons();
    // Client y 0 is the top edge, y' = 600.
    const window_hit hit = hit_test(dw, 776, 0);
    ASSERT_NE(hit.window, nullptr);
    ASSERT_NE(hit.button, nullptr);
    EXPECT_EQ(hit.button->kind, BUTTON_TIME_BACK);
    EXPECT_EQ(hit.view, nullptr) << "no view drawn yet";
    EXPECT_TRUE(update_hover(dw, 776, 0, false));
    const auto& group = dw.scenes[0].windows[0].button_groups[0];
    EXPECT_EQ(group.hover, 1);
    EXPECT_EQ(group.buttons[0].state, 1);
    EXPECT_EQ(group.buttons[1].state, 1);
    // Repeating the same point with nothing pressed changes no state, so update_hover reports
    // false.
    EXPECT_FALSE(update_hover(dw, 776, 0, false)) << "nothing changed";
    // Pressed at (760, 10), which is y' = 590, only button 0 is inside. It goes to state 2 and
    // button 1 drops back to 0.
    EXPECT_TRUE(update_hover(dw, 760, 10, true));
    EXPECT_EQ(group.buttons[0].state, 2);
    EXPECT_EQ(group.buttons[1].state, 0);
    // A point in the middle of the window is outside every group, so the group's hover clears.
    EXPECT_TRUE(update_hover(dw, 400, 300, false));
    EXPECT_EQ(group.hover, 0);
}

TEST(WindowButtons, PointOutsideButtonsGivesTheWindowAndItsView) {
    kvl_draw_window dw = window_with_buttons();
    dw.scenes[0].view_valid = true;
    const window_hit hit = hit_test(dw, 400, 300);
    EXPECT_EQ(hit.window, &dw.scenes[0].windows[0]);
    EXPECT_EQ(hit.button, nullptr);
    // The view is returned only once view_valid is set. x = 900 lies beyond the 800-wide window,
    // so no window is hit.
    EXPECT_EQ(hit.view, &dw.scenes[0].view);
    EXPECT_EQ(hit_test(dw, 900, 300).window, nullptr);
}

TEST(EnumNames, LookedUpWithoutRegardToCase) {
    int value = -1;
    // Names match without regard to case. A prefix such as "Lef" does not match, and each table
    // carries its key name, here "EyeRole".
    EXPECT_TRUE(draw_mode_names.find("anaglyphcyan", value));
    EXPECT_EQ(value, 4);
    EXPECT_TRUE(camera_type_names.find("DOMEMASTER", value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(eye_shift_names.find("Lef", value));
    EXPECT_STREQ(eye_role_names.key, "EyeRole");
}

}  // namespace

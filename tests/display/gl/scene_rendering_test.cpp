// The window's one scene drawn per paint: its view sized to the draw window, built from the frame's
// scene camera, showing the space view and only the cleared colour in the planetarium view.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "core/body_positions.h"
#include "core/constants.h"
#include "display/scene_rendering.h"
#include "formats/color_table.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/label.h"
#include "scene/scene_state.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/sun.h"
#include "solar/sun_drawing.h"
#include "support/gl_test_context.h"

namespace {

// The offscreen target and every draw window share this 160 by 100 size, so the window's centre is
// pixel (80, 50).
constexpr int width = 160, height = 100;

class SceneRendering : public gl_test {
  protected:
    frame_parameters frame;

    void SetUp() override {
        gl_test::SetUp();
        clear_scene_objects();
        labels.clear();
        clear_all_switches();
        set_switch_bit(SWITCH_SUN_DISP, true);
        init_sun_object();
        // The sun sits at the origin and is made the target, so the centre of the space view is
        // where it must appear.
        sun_position = {};
        mode_array[TARGET] = sun_object_index();
        // The camera stands 3 AU from the sun along z, and world_to_gl scales that distance to 600
        // GL units.
        frame.camera.position = {0, 0, 3 * AU_IN_PC_EXACT};
        frame.camera.world_to_gl = 600 / (3 * AU_IN_PC_EXACT);
        setup_windows_and_scenes(false);
        // Each draw window is given the test size, which the space-view test reads back as the
        // scene's viewport.
        for (int w = 0; w < DRAW_WINDOW_COUNT; ++w) resize_draw_window(w, width, height);
        draw_offscreen(width, height);
        clear_to(0, 0, 0, 1);
    }
    void TearDown() override {
        // Restores planetarium mode and target 0, so no later test inherits the space view or the
        // sun as target.
        mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
        mode_array[TARGET] = 0;
        clear_scene_objects();
        labels.clear();
        clear_all_switches();
        gl_test::TearDown();
    }

    // The brightest pixel of the 4 x 4 block at the window's centre.
    static rgba centre() {
        rgba best = pixel_at(width / 2, height / 2);
        // Scans x 78 to 81 and y 48 to 51, ranking by the sum of r, g and b; on a tie the earlier
        // pixel stays.
        for (int y = height / 2 - 2; y < height / 2 + 2; ++y)
            for (int x = width / 2 - 2; x < width / 2 + 2; ++x)
                if (const rgba c = pixel_at(x, y); c.r + c.g + c.b > best.r + best.g + best.b) best = c;
        return best;
    }
};

TEST_F(SceneRendering, SpaceViewShowsTheTargetSunAtTheWindowsCentre) {
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    // Window 0 holds one scene, so scene 0 is valid and scene 1, used in the no-scene test, is
    // not.
    ASSERT_EQ(draw_window_scene_count(0), 1);
    render_scene(0, 0, &frame);
    const std::array<float, 3>& sun = sun_color();
    const rgba c = centre();
    EXPECT_NEAR(c.r, sun[0] * 255, 4);
    EXPECT_NEAR(c.g, sun[1] * 255, 4);
    EXPECT_NEAR(c.b, sun[2] * 255, 4);
    const kvl_draw_struct& draw = scene_view_context(0);
    EXPECT_EQ(draw.viewport.width, width);
    EXPECT_EQ(draw.viewport.height, height);
    // A corner pixel keeps the black clear colour, so the sun covers only the middle of the view.
    EXPECT_EQ(pixel_at(5, 5), (rgba{0, 0, 0, 255}));
}

TEST_F(SceneRendering, PlanetariumFrameIsOnlyCleared) {
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    render_scene(0, 0, &frame);
    EXPECT_EQ(centre(), (rgba{0, 0, 0, 255}));
}

TEST_F(SceneRendering, NoFrameOrNoSceneDrawsNothing) {
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    render_scene(0, 0, nullptr);
    // Scene 1 of window 0 and window DRAW_WINDOW_COUNT, one past the last, are both out of range
    // and must draw nothing.
    render_scene(0, 1, &frame);
    render_scene(DRAW_WINDOW_COUNT, 0, &frame);
    EXPECT_EQ(centre(), (rgba{0, 0, 0, 255}));
    EXPECT_EQ(draw_window_scene_count(-1), 0);
    EXPECT_EQ(draw_window_scene_count(DRAW_WINDOW_COUNT), 0);
}

}  // namespace

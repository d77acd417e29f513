/*
 * Tests place_label, which turns a label's position into a placed position, a visibility flag and
 * a fade value. It uses the draw context's mode, origin distance, view scale, eye position and sky
 * settings. Direction labels fade with the distance from the origin. Labels in space fade with the
 * view scale between the near and far limits. Mode 0 shows the listed label unfaded.
 */
#include "guides/collection_labels.h"

#include <gtest/gtest.h>

#include "core/overlay_distances.h"
#include "formats/settings.h"
#include "gfx/kvl_draw_struct.h"

namespace {

// The astronomical unit in parsecs, so that case distances can be written in AU.
constexpr double au = AU_IN_PC;

// One case: draw mode, whether the label is in space, the origin distance given in two parts, view
// scale, eye position, label position and the expected result.
struct fade_case {
    const char* what;
    int main_mode;
    bool in_space;
    double camera_distance, offset, view_scale;
    vector3<double> camera;
    vector3<float> position;
    bool visible;
    float fade;
};

TEST(CollectionLabels, PlacementAndFade) {
    const float near = 10, far = 20;
    // In space, scale 5 gives (5 - 10) / 10 = -0.5 and hides the label, and scale 15 gives 0.5.
    // Above the far limit the fade stays 1 at a wide angle and becomes tiny when the eye is far
    // from the label.
    const fade_case cases[] = {
        {"direction, 300 AU", 1, false, 300 * au, 0, 1, {}, {0, 0, 1}, true, 1},
        {"direction, 700 AU", 1, false, 700 * au, 0, 1, {}, {0, 0, 1}, true, 0.5f},
        {"direction, 1000 AU", 1, false, OVERLAY_HIDE_DIST, 0, 1, {}, {0, 0, 1}, false, 0},
        {"direction, offset beyond 1000 AU", 1, false, 0, 1001 * au, 1, {}, {0, 0, 1}, false, 0},
        {"in space, below near", 1, true, 0, 0, 5, {}, {1, 0, 0}, false, -0.5f},
        {"in space, between near and far", 1, true, 0, 0, 15, {}, {1, 0, 0}, true, 0.5f},
        {"in space, above far, wide angle", 1, true, 0, 0, 25, {}, {1, 0, 0}, true, 1},
        {"in space, above far, narrow angle", 1, true, 0, 0, 25, {100, 0, 0}, {1, 0, 0}, true, 4.6729e-5f},
        {"in space, camera at the label", 1, true, 0, 0, 25, {1, 0, 0}, {1, 0, 0}, true, 1},
        {"planetarium", 0, true, 1e9, 1e9, 0, {}, {0, 1, 0}, true, 1},
    };
    for (const fade_case& c : cases) {
        kvl_draw_struct context;
        context.main_mode = c.main_mode;
        // The two parts are added together, so an offset alone beyond 1000 AU hides a direction
        // label just as a camera distance would.
        context.origin_distance = c.camera_distance + c.offset;
        context.view_scale = c.view_scale;
        context.eye_position = c.camera;
        const label_placement p = place_label(context, c.position, c.in_space, near, far);
        EXPECT_EQ(p.visible, c.visible) << c.what;
        EXPECT_NEAR(p.fade, c.fade, 1e-4 * std::abs(c.fade) + 1e-9) << c.what;
    }
    kvl_draw_struct equal_limits;
    equal_limits.main_mode = 1;
    equal_limits.view_scale = 5;
    // Equal near and far limits hide a label in space.
    EXPECT_FALSE(place_label(equal_limits, {1, 0, 0}, true, 10, 10).visible);
}

TEST(CollectionLabels, PlacedPositions) {
    kvl_draw_struct planetarium;
    // A planetarium direction label is placed at 0.995 of unit length.
    EXPECT_EQ(place_label(planetarium, {0, 1, 0}, false, 0, 0).position, (vector3<double>{0, 0.995, 0}));
    planetarium.sky_eye_ratio = 2;  // inside a larger sphere about the eye shift the sky labels hide
    EXPECT_FALSE(place_label(planetarium, {0, 1, 0}, false, 0, 0).visible);
    planetarium.sky_eye_shift = {0, 3, 0};
    EXPECT_TRUE(place_label(planetarium, {0, 1, 0}, false, 0, 0).visible);

    kvl_draw_struct space;
    space.main_mode = 1;
    space.eye_position = {1, 2, 3};
    space.view_scale = 100;
    // In space the placed position is the label minus the eye: (2, 2, 2) - (1, 2, 3) = (1, 0, -1).
    EXPECT_EQ(place_label(space, {2, 2, 2}, true, 0, 1).position, (vector3<double>{1, 0, -1}));
    // FarZ 2e9 / 2 at display scale 1, ScreenW 180.
    EXPECT_NEAR(place_label(space, {0, 0, 1}, false, 0, 0).position.z, 2e9 * 0.5 / 2000, 1e-6);
}

}  // namespace

#include <gtest/gtest.h>

#include <string>

#include "core/overlay_distances.h"
#include "formats/color_table.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "script/object_storage.h"
#include "script/object_table.h"

namespace {

constexpr double au = AU_IN_PC;

class Labels : public testing::Test {
  protected:
    void SetUp() override {
        labels.clear();
        clear_scene_objects();
        clear_color_table();
        read_ini_colors(profile_file{});
    }
};

TEST_F(Labels, AddingRegistersASceneObjectUnderTheLabelKey) {
    EXPECT_EQ(add_label("PLNT_MARS", 7, "NameObject", 1.5f, 2, 0.5f, 0.0872665f, true), 0);
    EXPECT_EQ(add_label("PLNT_VENUS", 8, "NameObject", 1, 1, 1, 0, false), 1);
    ASSERT_EQ(scene_objects.size(), 2u);
    EXPECT_EQ(scene_objects[0].key, "LABEL_PLNT_MARS");
    EXPECT_EQ(scene_objects[0].object.kind, label_object_kind);
    EXPECT_EQ(scene_objects[0].object.index, 0);
    EXPECT_EQ(scene_objects[0].object.flag, 1);
    EXPECT_EQ(scene_objects[1].object.index, 1);
    EXPECT_EQ(scene_objects[1].object.flag, 0);
    const kvl_label& mars = labels[0];
    EXPECT_EQ(mars.name, "PLNT_MARS");
    EXPECT_EQ(mars.object, 0);
    EXPECT_EQ(mars.owner, 7);
    EXPECT_EQ(mars.color_index, get_color_index("NameObject"));
    EXPECT_EQ(mars.offset_x, 0.707f);
    EXPECT_EQ(mars.offset_y, 0.707f);
    EXPECT_FLOAT_EQ(mars.angle, 0.0872665f);
}

// Loading must not stop on a colour key the table lacks: the label is drawn in red.
TEST_F(Labels, AMissingColourKeyGivesRedInsteadOfAnError) {
    add_label("X", 0, "NoSuchColour", 1, 1, 1, 0, false);
    EXPECT_EQ(color_at(labels[0].color_index), (RGBAf{1, 0, 0, 1}));
    EXPECT_EQ(label_color_of_key("NoSuchKey"), (RGBAf{1, 0, 0, 1}));
    EXPECT_EQ(label_color_of_key("NameObject"), parse_color_value("#00BFFF"));
    EXPECT_THROW(color_of_key("NoSuchKey"), std::invalid_argument);
}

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

TEST_F(Labels, PlacementAndFade) {
    const float near = 10, far = 20;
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
    EXPECT_FALSE(place_label(equal_limits, {1, 0, 0}, true, 10, 10).visible);
}

TEST_F(Labels, PlacedPositions) {
    kvl_draw_struct planetarium;
    EXPECT_EQ(place_label(planetarium, {0, 1, 0}, false, 0, 0).position, (vector3<double>{0, 0.995, 0}));
    planetarium.sky_eye_ratio = 2;  // inside a larger sphere about the eye shift the sky labels hide
    EXPECT_FALSE(place_label(planetarium, {0, 1, 0}, false, 0, 0).visible);
    planetarium.sky_eye_shift = {0, 3, 0};
    EXPECT_TRUE(place_label(planetarium, {0, 1, 0}, false, 0, 0).visible);

    kvl_draw_struct space;
    space.main_mode = 1;
    space.eye_position = {1, 2, 3};
    space.view_scale = 100;
    EXPECT_EQ(place_label(space, {2, 2, 2}, true, 0, 1).position, (vector3<double>{1, 0, -1}));
    // FarZ 2e9 / 2 at display scale 1, ScreenW 180.
    EXPECT_NEAR(place_label(space, {0, 0, 1}, false, 0, 0).position.z, 2e9 * 0.5 / 2000, 1e-6);
}

}  // namespace

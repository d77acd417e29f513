/*
 * Checks that add_label registers each label as a scene object whose key is "LABEL_" followed by
 * the label's name, indexed in the order of adding. The object's flag follows the last argument.
 * The stored label keeps its name, object, owner, colour index and angle, and the fixture reloads
 * the colour table so the colour name can be looked up.
 */
#include "scene/label_objects.h"

#include <gtest/gtest.h>

#include "formats/color_table.h"
#include "formats/settings_file.h"
#include "script/object_storage.h"
#include "script/object_table.h"

namespace {

class LabelAdding : public testing::Test {
  protected:
    void SetUp() override {
        labels.clear();
        clear_scene_objects();
        clear_color_table();
        read_ini_colors(profile_file{});
    }
    void TearDown() override {
        labels.clear();
        clear_scene_objects();
    }
};

TEST_F(LabelAdding, AddingRegistersASceneObjectUnderTheLabelKey) {
    // The return value is the new label's index: 0 for the first label, 1 for the second.
    EXPECT_EQ(add_label("PLNT_MARS", 7, "NameObject", 1.5f, 2, 0.5f, 0.0872665f, true), 0);
    EXPECT_EQ(add_label("PLNT_VENUS", 8, "NameObject", 1, 1, 1, 0, false), 1);
    ASSERT_EQ(scene_objects.size(), 2u);
    EXPECT_EQ(scene_objects[0].key, "LABEL_PLNT_MARS");
    EXPECT_EQ(scene_objects[0].object.kind, label_object_kind);
    EXPECT_EQ(scene_objects[0].object.index, 0);
    // The flag is 1 for the label added with true and 0 for the one added with false.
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

}  // namespace

#include <gtest/gtest.h>

#include "scene/object_table.h"

namespace {

class ObjectTable : public testing::Test {
  protected:
    void SetUp() override { clear_scene_objects(); }
    void TearDown() override { clear_scene_objects(); }
};

// A key registered twice finds the later entry; the earlier one stays where it was.
TEST_F(ObjectTable, KeysFindTheirLatestEntry) {
    EXPECT_EQ(register_object(kvl_object(2, 0, 0, 1), "SUN"), 0);
    EXPECT_EQ(register_object(kvl_object(3, 2, 0, 1), "PLNT_EARTH"), 1);
    EXPECT_EQ(register_object(kvl_object(3, 9, 0, 1), "SUN"), 2);

    EXPECT_EQ(find_object_index("SUN"), 2);
    EXPECT_EQ(find_object_index("PLNT_EARTH"), 1);
    EXPECT_EQ(find_object_index("sun"), -1) << "keys are exact";
    EXPECT_EQ(find_object_index(""), -1);
    ASSERT_EQ(scene_object_count(), 3);
    EXPECT_EQ(scene_objects[0].key, "SUN");
    EXPECT_EQ(scene_objects[0].object.kind, 2);
    EXPECT_EQ(scene_objects[2].object.index, 9);

    clear_scene_objects();
    EXPECT_EQ(find_object_index("SUN"), -1);
    EXPECT_EQ(register_object(kvl_object(2, 0, 0, 1), "PLNT_EARTH"), 0);
    EXPECT_EQ(find_object_index("PLNT_EARTH"), 0);
}

// An entry taken out of the table is not found under its old position.
TEST_F(ObjectTable, ARemovedEntryIsNotFound) {
    register_object(kvl_object(20, 0, 0, 1), "LABEL_A");
    register_object(kvl_object(20, 1, 0, 1), "LABEL_B");
    scene_objects.pop_back();
    EXPECT_EQ(find_object_index("LABEL_B"), -1);
    EXPECT_EQ(find_object_index("LABEL_A"), 0);
}

TEST_F(ObjectTable, TheFloatingPointKeepsItsPosition) {
    set_floating_object_position({1.5, -2, 3e9});
    EXPECT_EQ(floating_object_position(), (vector3<double>{1.5, -2, 3e9}));
}

}  // namespace

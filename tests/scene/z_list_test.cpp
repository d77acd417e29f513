#include "scene/z_list.h"

#include <gtest/gtest.h>

TEST(ZList, ResetGrowsWithoutShrinkingAndSortOrdersOnlyTheValidElements) {
    z_list list;
    reset_z_list(list, 5);
    EXPECT_EQ(list.near_list.size(), 5u);
    reset_z_list(list, 2);
    EXPECT_EQ(list.object_count, 2);
    EXPECT_EQ(list.near_list.size(), 5u);
    EXPECT_EQ(list.near_count, 0);

    // An Oort cloud (bias -0.1) and a black hole (+0.1) at the depth of a plain object.
    list.near_list[0] = {1, 10.0f + 0.1f};
    list.near_list[1] = {2, 10.0f - 0.1f};
    list.near_list[2] = {3, 10.0f};
    list.near_list[3] = {4, -100.0f};  // beyond the count: left alone
    list.near_count = 3;
    sort_z_list(list);
    EXPECT_EQ(list.near_list[0].index, 2);
    EXPECT_EQ(list.near_list[1].index, 3);
    EXPECT_EQ(list.near_list[2].index, 1);
    EXPECT_EQ(list.near_list[3].index, 4);
}

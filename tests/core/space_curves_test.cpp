/*
 * Tests the shared list of space curves: adding, removing every curve of one owner kind, replacing
 * one curve's points, and a drawing pass holding space_curve_lock while another thread rebuilds
 * the list. The fixture empties the global list before and after each test, so sizes and the
 * indices add returns start at zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/space_curves.h"

namespace {

struct SpaceCurves : ::testing::Test {
    void SetUp() override { space_curves.clear(); }
    void TearDown() override { space_curves.clear(); }

    // Builds a curve owned by kvl_object(kind, index, 0, 0) with two points on the x axis, at
    // first_point and first_point + 1, and returns the index that add_space_curve gives it.
    static int add(int kind, int index, double first_point) {
        space_curve c;
        c.owner = kvl_object(kind, index, 0, 0);
        c.color_key = "Orbit" + std::to_string(kind);
        c.points = {{first_point, 0, 0}, {first_point + 1, 0, 0}};
        return add_space_curve(std::move(c));
    }
};

TEST_F(SpaceCurves, RemovalByKindKeepsTheOthersInOrder) {
    remove_space_curves(5);
    EXPECT_TRUE(space_curves.empty());

    // The index is the list size at the time, and the first x is 10 * kind + size: kind 3 at index
    // 0 starts at 30, so its second point is 31; kind 4 at index 3 starts at 43.
    for (int kind : {3, 5, 5, 4, 5})
        add(kind, int(space_curves.size()), 10.0 * kind + double(space_curves.size()));
    // No curve has kind 9, so removing it leaves all five in place.
    remove_space_curves(9);
    EXPECT_EQ(space_curves.size(), 5u);

    remove_space_curves(5);
    ASSERT_EQ(space_curves.size(), 2u);
    EXPECT_EQ(space_curves[0].owner.kind, 3);
    EXPECT_EQ(space_curves[0].owner.index, 0);
    EXPECT_EQ(space_curves[0].color_key, "Orbit3");
    EXPECT_EQ(space_curves[0].points[1].x, 31);
    EXPECT_EQ(space_curves[1].owner.kind, 4);
    EXPECT_EQ(space_curves[1].owner.index, 3);
    EXPECT_EQ(space_curves[1].points[0].x, 43);
    // add never sets line_width, so 1.2 is the value a curve carries by default.
    EXPECT_FLOAT_EQ(space_curves[1].line_width, 1.2f);
}

TEST_F(SpaceCurves, PointReplacementChecksTheIndex) {
    const int i = add(3, 0, 0);
    set_space_curve_points(i, {{7, 8, 9}});
    ASSERT_EQ(space_curves[i].points.size(), 1u);
    EXPECT_EQ(space_curves[i].points[0].z, 9);
    // Indices past the end and negative ones are ignored: nothing is added and the count stays 1.
    set_space_curve_points(i + 1, {{1, 1, 1}});
    set_space_curve_points(-1, {{1, 1, 1}});
    EXPECT_EQ(space_curves.size(), 1u);
    // An empty point list is accepted and leaves the curve in place with no points.
    set_space_curve_points(i, {});
    EXPECT_TRUE(space_curves[i].points.empty());
}

// A drawing pass under the lock never sees a curve half rebuilt while others append, remove and
// recompute (run under the address sanitizer, a use after free shows here).
TEST_F(SpaceCurves, DrawingUnderTheLockRacesWithRebuilds) {
    for (int k = 0; k < 8; ++k) add(3, k, k);
    std::atomic<bool> stop = false;
    // Each round removes the five kind-5 curves and appends five new ones, then rewrites one of
    // the first eight curves. Those eight are the kind-3 curves, which removal keeps in front, so
    // the list ends with 8 + 5 = 13 curves.
    std::thread rebuild([&] {
        for (int round = 0; round < 300; ++round) {
            remove_space_curves(5);
            for (int k = 0; k < 5; ++k) add(5, k, round);
            set_space_curve_points(round % 8, std::vector<vector3<double>>(50, {double(round), 0, 0}));
        }
        stop = true;
    });
    size_t drawn = 0;
    // At least one pass, even when the rebuilds finish before this thread gets to run.
    do {
        // The lock is held for the whole pass, so the rebuild thread cannot change the list while
        // it is being read.
        std::lock_guard lock(space_curve_lock);
        for (const space_curve& c : space_curves)
            for (const vector3<double>& p : c.points) drawn += p.x >= 0;
    } while (!stop);
    rebuild.join();
    EXPECT_GT(drawn, 0u);
    EXPECT_EQ(space_curves.size(), 13u);
}

}  // namespace

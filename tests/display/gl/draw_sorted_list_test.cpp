// The walk of a pass list (order, largest key first, and where the state-reset flag falls), the
// point markers of the entries drawn as points, and the GL state a pass saves and restores.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deepsky/star_catalogue.h"
#include "display/draw_sorted_list.h"
#include "scene/z_list.h"
#include "script/object_table.h"
#include "support/gl_test_context.h"

namespace {

class DrawSortedList : public gl_test {
  protected:
    kvl_draw_struct draw;
    z_list list;
    std::vector<kvl_star> saved_stars;

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen();
        clear_scene_objects();
        // The swap leaves the star list empty for the test and keeps the stars that were there in
        // saved_stars until TearDown swaps them back.
        saved_stars.swap(stars);
        draw.z_list = &list;
        // What a pass finds: blending on, lighting and texturing off.
        glEnable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }
    void TearDown() override {
        clear_scene_objects();
        stars.swap(saved_stars);
        gl_test::TearDown();
    }
    // Checks the three states SetUp set, so a pass that left blending off, or lighting or
    // texturing on, fails here.
    static void expect_state_as_before_the_pass() {
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }

    // Entries in drawing order: the list is built with falling keys, so it is walked from its end.
    void near_list(const std::vector<kvl_object>& entries) {
        // Trace with three entries: E0 goes to near_list[2] with key 0, E1 to near_list[1] with
        // key 1, E2 to near_list[0] with key 2, so slot 0 holds the largest key and E0 is reached
        // first from the end.
        reset_z_list(list, int(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const int index = register_object(entries[i], "E" + std::to_string(i));
            list.near_list[entries.size() - 1 - i] = {index, float(i)};
        }
        list.near_count = int(entries.size());
    }

    std::vector<std::string> walked(bool near) {
        std::vector<std::string> seen;
        // Each visit becomes one string of kind/as_point, the registered index and " reset" when
        // the walker flags a state reset, so a whole walk compares as one vector.
        walk_sorted_list(draw, near, [&seen](int index, const kvl_object& e, bool reset) {
            seen.push_back(std::to_string(e.kind) + "/" + std::to_string(e.as_point) + " " +
                           std::to_string(index) + (reset ? " reset" : ""));
        });
        return seen;
    }
};

// The grey marker of a point entry leaves its blending: additive or by source alpha.
std::string marker_blending() {
    // Reads the destination blend factor the draw left behind; the caller sets GL_SRC_ALPHA,
    // GL_ZERO first, so a draw that changes nothing reads as "no marker".
    const GLint destination = gl_integer(GL_BLEND_DST);
    return destination == GL_ONE                   ? "marker additive"
           : destination == GL_ONE_MINUS_SRC_ALPHA ? "marker"
                                                   : "no marker";
}

kvl_object entry(int kind, int index = 0, int as_point = 0) {
    kvl_object e(kind, index, 0, 1);
    e.as_point = as_point;
    e.offset = {0, 0, -1};
    return e;
}

}  // namespace

TEST_F(DrawSortedList, PointEntriesWithoutADrawerOfTheirOwnGetTheGreyMarker) {
    const struct {
        int kind;
        const char* marker;
    } rows[] = {
        {OBJECT_SUN, "marker"},
        {OBJECT_SPACECRAFT, "marker"},
        {OBJECT_GLOBULAR_CLUSTER, "marker additive"},
        {OBJECT_MASER_SOURCE, "marker additive"},
    };
    for (const auto& r : rows) {
        // Setting the blend function again before each row means a row is judged only by what its
        // own draw_list_entry left.
        glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
        draw_list_entry(draw, 4, entry(r.kind, 0, 1), false);
        EXPECT_EQ(marker_blending(), r.marker) << r.kind;
    }
}

TEST_F(DrawSortedList, BackToFrontWithResetsOnKindAndPointChangesAndAroundStar27989) {
    // The stars are pushed in this order, so star entry 2 is the one whose hip is 27989.
    for (const int hip : {1, 2, 27989, 3, 4}) {
        kvl_star s;
        s.hip = hip;
        stars.push_back(s);
    }
    near_list({entry(OBJECT_STAR, 0), entry(OBJECT_STAR, 1), entry(OBJECT_STAR, 2), entry(OBJECT_STAR, 3),
               entry(OBJECT_STAR, 4), entry(OBJECT_PLANET), entry(OBJECT_SMALL_BODY, 0, 1),
               entry(OBJECT_SMALL_BODY, 1, 1), entry(OBJECT_SMALL_BODY, 2, 0)});
    const std::string star = std::to_string(OBJECT_STAR) + "/0 ";
    const std::string planet = std::to_string(OBJECT_PLANET) + "/0 ";
    const std::string point = std::to_string(OBJECT_SMALL_BODY) + "/1 ";
    const std::string body = std::to_string(OBJECT_SMALL_BODY) + "/0 ";
    // Resets fall on the first entry, on star 2 and on star 3 after it, on each kind change and on
    // the change of as_point from 1 to 0; stars 1 and 4 and point 7 carry on without one.
    const std::vector<std::string> expected = {
        star + "0 reset",   star + "1",        star + "2 reset", star + "3 reset", star + "4",
        planet + "5 reset", point + "6 reset", point + "7",      body + "8 reset",
    };
    EXPECT_EQ(walked(true), expected);
}

TEST_F(DrawSortedList, FarListAndBadIndicesAreSkipped) {
    near_list({entry(OBJECT_SUN, 0, 1)});
    // Only one object is registered, so index 99 names nothing and the far walk yields no entry.
    list.far_list[0] = {99, 1};  // no such entry
    list.far_count = 1;
    EXPECT_TRUE(walked(false).empty());
    // Drawing that same far list must still hand back the state it found.
    draw_sorted_list(draw, false);
    expect_state_as_before_the_pass();
    // With no list at all, the near walk visits nothing.
    draw.z_list = nullptr;
    EXPECT_TRUE(walked(true).empty());
}

TEST_F(DrawSortedList, APassLeavesTheStateItFound) {
    near_list(
        {entry(OBJECT_SUN, 0, 1), entry(OBJECT_GLOBULAR_CLUSTER, 0, 1), entry(OBJECT_SPACECRAFT, 0, 1)});
    // Point entries that draw the marker by source alpha and additively must still restore
    // blending, lighting and texturing.
    draw_sorted_list(draw, true);
    expect_state_as_before_the_pass();
}

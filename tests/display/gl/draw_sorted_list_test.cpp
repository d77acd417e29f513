// The dispatch of a pass list through recording drawers: which routine each kind reaches, the
// order (largest key first), where the state-reset flag falls and where the GL state is reset,
// saved and restored.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/seam.h"
#include "display/draw_sorted_list.h"
#include "scene/object_table.h"
#include "scene/z_list.h"
#include "support/gl_test_context.h"

namespace {

std::vector<std::string> calls;

// "fresh" when the entry finds the state reset; each drawer then leaves blending and lighting on, as
// a drawer that does not clean up would.
template <const char* Name>
void record(const kvl_draw_struct&, int index, const kvl_object&, bool reset) {
    const bool fresh = !glIsEnabled(GL_BLEND);
    calls.push_back(std::string(Name) + " " + std::to_string(index) + (reset ? " reset" : "") +
                    (fresh ? " fresh" : ""));
    glEnable(GL_BLEND);
    glEnable(GL_LIGHTING);
}

#define DRAWER(name)                                                                                         \
    constexpr char name##_name[] = #name;                                                                    \
    constexpr entry_drawer name##_drawer = record<name##_name>;
DRAWER(sun)
DRAWER(planet)
DRAWER(satellite)
DRAWER(small_object)
DRAWER(small_object_point)
DRAWER(oort_cloud)
DRAWER(star)
DRAWER(s_star)
DRAWER(black_hole)
DRAWER(globular_cluster)
DRAWER(keso_objects)
DRAWER(milky_way_inside)
DRAWER(galaxy_image)
DRAWER(galaxy_point)
DRAWER(spacecraft)
DRAWER(object_label)
DRAWER(object_subtitle)
#undef DRAWER

class DrawSortedList : public gl_test {
  protected:
    seam_guard<draw_entry_services> guard{draw_entry_calls};
    kvl_draw_struct draw;
    z_list list;

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen();
        calls.clear();
        clear_scene_objects();
        draw_entry_services& d = draw_entry_calls;
        d = draw_entry_services{sun_drawer,
                                planet_drawer,
                                satellite_drawer,
                                small_object_drawer,
                                small_object_point_drawer,
                                oort_cloud_drawer,
                                star_drawer,
                                s_star_drawer,
                                black_hole_drawer,
                                globular_cluster_drawer,
                                keso_objects_drawer,
                                milky_way_inside_drawer,
                                galaxy_image_drawer,
                                galaxy_point_drawer,
                                spacecraft_drawer,
                                object_label_drawer,
                                object_subtitle_drawer};
        d.star_catalogue_number = [](int star) { return star; };
        draw.z_list = &list;
        // What a pass finds: blending on, lighting and texturing off.
        glEnable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }
    void TearDown() override {
        clear_scene_objects();
        gl_test::TearDown();
    }
    static void expect_state_as_before_the_pass() {
        EXPECT_TRUE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }

    // Entries in drawing order: the list is built with falling keys, so it is walked from its end.
    void near_list(const std::vector<kvl_object>& entries) {
        reset_z_list(list, int(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const int index = register_object(entries[i], "E" + std::to_string(i));
            list.near_list[entries.size() - 1 - i] = {index, float(i)};
        }
        list.near_count = int(entries.size());
    }
};

// The grey marker of a point entry leaves its blending: additive or by source alpha.
std::string marker_blending() {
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

TEST_F(DrawSortedList, EachKindReachesItsDrawer) {
    const struct {
        int kind;
        int as_point;
        const char* drawer;
    } rows[] = {
        {OBJECT_SUN, 0, "sun"},
        {OBJECT_SUN, 1, "marker"},
        {OBJECT_PLANET, 0, "planet"},
        {OBJECT_SATELLITE, 0, "satellite"},
        {OBJECT_SMALL_BODY, 0, "small_object"},
        {OBJECT_SMALL_BODY, 1, "small_object_point"},
        {OBJECT_OORT_CLOUD, 0, "oort_cloud"},
        {OBJECT_STAR, 0, "star"},
        {OBJECT_S_STAR, 0, "s_star"},
        {OBJECT_GALACTIC_CENTER, 0, "black_hole"},
        {OBJECT_GLOBULAR_CLUSTER, 0, "globular_cluster"},
        {OBJECT_GLOBULAR_CLUSTER, 1, "marker additive"},
        {OBJECT_MASER_SOURCE, 0, "keso_objects"},
        {OBJECT_MASER_SOURCE, 1, "marker additive"},
        {OBJECT_OUR_GALAXY, 0, "milky_way_inside"},
        {OBJECT_NEARBY_GALAXY, 0, "galaxy_image"},
        {OBJECT_NEARBY_GALAXY, 1, "galaxy_point"},
        {OBJECT_SPACECRAFT, 0, "spacecraft"},
        {OBJECT_SPACECRAFT, 1, "marker"},
        {OBJECT_LABEL, 0, "object_label"},
        {OBJECT_SUBTITLE, 0, "object_subtitle"},
    };
    for (const auto& r : rows) {
        calls.clear();
        glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
        draw_list_entry(draw, 4, entry(r.kind, 0, r.as_point), false);
        if (std::string(r.drawer).starts_with("marker")) {
            EXPECT_TRUE(calls.empty()) << r.drawer;
            EXPECT_EQ(marker_blending(), r.drawer);
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << r.drawer;
        EXPECT_EQ(calls[0].substr(0, calls[0].find(" 4")), r.drawer);
    }
}

TEST_F(DrawSortedList, BackToFrontWithResetsOnKindAndPointChangesAndAroundStar27989) {
    near_list({entry(OBJECT_STAR, 1), entry(OBJECT_STAR, 2), entry(OBJECT_STAR, 27989), entry(OBJECT_STAR, 3),
               entry(OBJECT_STAR, 4), entry(OBJECT_PLANET), entry(OBJECT_SMALL_BODY, 0, 1),
               entry(OBJECT_SMALL_BODY, 1, 1), entry(OBJECT_SMALL_BODY, 2, 0)});
    draw_sorted_list(draw, true);
    // Stars set their own state: the reset flag reaches them, but no state reset runs for them.
    const std::vector<std::string> expected = {
        "star 0 reset",
        "star 1",
        "star 2 reset",
        "star 3 reset",
        "star 4",
        "planet 5 reset fresh",
        "small_object_point 6 reset fresh",
        "small_object_point 7",
        "small_object 8 reset fresh",
    };
    EXPECT_EQ(calls, expected);
    expect_state_as_before_the_pass();
}

TEST_F(DrawSortedList, FarListAndBadIndicesAreSkipped) {
    near_list({entry(OBJECT_PLANET)});
    list.far_list[0] = {99, 1};  // no such entry
    list.far_count = 1;
    draw_sorted_list(draw, false);
    EXPECT_TRUE(calls.empty());
    expect_state_as_before_the_pass();
    draw.z_list = nullptr;
    calls.clear();
    draw_sorted_list(draw, true);
    EXPECT_TRUE(calls.empty());
}

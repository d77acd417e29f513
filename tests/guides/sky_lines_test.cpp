// The sky lines as pure vertex lists: which collection a family draws, the space-view fade, the far
// sphere, joining over and dropping unknown stars, object points against the object table, the
// ground test and the width rule.
#include "guides/sky_lines.h"

#include <gtest/gtest.h>

#include <map>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/kvl_object.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "script/object_table.h"
#include "script/switches.h"

namespace {

constexpr double AU = AU_IN_PC_EXACT;

kvl_draw_struct view(int main_mode, double scale_au = 1, double target_au = 0) {
    kvl_draw_struct d;
    d.main_mode = main_mode;
    d.view_scale = scale_au * AU;
    d.target_position = {target_au * AU, 0, 0};
    return d;
}

kvl_space_point star(const std::string& key) {
    kvl_space_point p;
    p.key = key;
    return p;
}

// Stars A to D on the x-y plane at 10 pc; any other key is unknown.
bool fake_resolve(const kvl_space_point& p, vector3<double>& out) {
    static const std::map<std::string, vector3<double>> stars = {
        {"A", {10, 0, 0}}, {"B", {0, 10, 0}}, {"C", {-10, 0, 0}}, {"D", {0, -10, 0}}};
    if (p.type != SPACE_POINT_OBJECT) {
        out = p.position;
        return true;
    }
    const auto found = stars.find(p.key);
    if (found == stars.end()) return false;
    out = found->second;
    return true;
}

kvl_space_lines line_of(std::initializer_list<const char*> keys) {
    kvl_space_lines set;
    kvl_space_line& line = set.lines.emplace_back();
    for (const char* k : keys) line.push_back(star(k));
    return set;
}

TEST(SkyFigures, CollectionBySelectSwitchAndMainMode) {
    clear_all_switches();
    set_switch_bit(SWITCH_CONSTELLATION_SELECT_PLNT, true);
    const auto pick = [](int mode) {
        return std::string(family_collection(view(mode), SWITCH_CONSTELLATION_SELECT_SPACE,
                                             SWITCH_CONSTELLATION_SELECT_PLNT, "ASTR_CNST_SELECT",
                                             "ASTR_CNST_ALL"));
    };
    EXPECT_EQ(pick(MODE_MAIN_PLANETARIUM), "ASTR_CNST_SELECT");
    EXPECT_EQ(pick(MODE_MAIN_SPACE), "ASTR_CNST_ALL");
    EXPECT_EQ(pick(7), "ASTR_CNST_SELECT");  // any other main mode counts as the planetarium
    clear_all_switches();
}

TEST(SkyFigures, SpaceFadeByScaleAndTarget) {
    const struct {
        double scale_au, target_au;
        bool fade_in_space;
        float opacity;
    } cases[] = {
        {100, 0, true, 1},    {400, 0, true, 1},     {700, 0, true, 0.5f}, {1000, 0, true, 0},
        {300, 1001, true, 0}, {5000, 1e6, false, 1}, {700, 0, false, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sky_line_opacity(view(MODE_MAIN_SPACE, c.scale_au, c.target_au), 1, c.fade_in_space),
                    c.opacity, 1e-4)
            << c.scale_au << " AU, target " << c.target_au << " AU";
    EXPECT_NEAR(sky_line_opacity(view(MODE_MAIN_SPACE, 700), 0.5f, true), 0.25f, 1e-4);
    EXPECT_EQ(sky_line_opacity(view(MODE_MAIN_PLANETARIUM, 1e9, 1e9), 1, true), 1);  // no fade there
}

TEST(SkyFigures, SpaceStripsJoinOverUnknownStarsOnTheFarSphere) {
    const kvl_draw_struct d = view(MODE_MAIN_SPACE);
    sky_line_geometry g;
    space_line_strips(d, line_of({"A", "X", "B"}), 5, fake_resolve, g);
    space_line_strips(d, line_of({"C"}), 5, fake_resolve, g);  // one point: nothing
    ASSERT_EQ(g.strips.size(), 1u);
    ASSERT_EQ(g.strips[0].size(), 2u);
    EXPECT_NEAR(g.strips[0][0].x, 5, 1e-12);  // pulled in from 10 pc
    EXPECT_NEAR(g.strips[0][1].y, 5, 1e-12);

    sky_line_geometry near;
    space_line_strips(d, line_of({"A", "B"}), 50, fake_resolve, near);
    EXPECT_NEAR(near.strips[0][0].x, 10, 1e-12);  // inside the sphere: at its true place
}

TEST(SkyFigures, PlanetariumSegmentsDropUnknownStarsAndGround) {
    kvl_draw_struct d = view(MODE_MAIN_PLANETARIUM);
    sky_line_geometry g;
    planetarium_line_segments(d, line_of({"A", "X", "B", "C"}), PLANETARIUM_LINE_RADIUS, fake_resolve, g);
    ASSERT_EQ(g.segments.size(), 2u);  // only B-C: both segments at X dropped
    EXPECT_NEAR(g.segments[0].y, PLANETARIUM_LINE_RADIUS, 1e-6);
    EXPECT_NEAR(g.segments[1].x, -PLANETARIUM_LINE_RADIUS, 1e-6);

    sky_line_geometry single;
    planetarium_line_segments(d, line_of({"A"}), 1, fake_resolve, single);
    EXPECT_TRUE(single.segments.empty());

    // The ground: a sphere of radius g about -u, here the half space below y = 0 near the eye.
    d.sky_eye_ratio = 2;
    d.sky_eye_shift = {0, 1.9, 0};
    sky_line_geometry ground;
    planetarium_line_segments(d, line_of({"A", "B", "C", "D", "A"}), 1, fake_resolve, ground);
    EXPECT_EQ(ground.segments.size(), 8u);  // none lies wholly under: each has an end at A, B or C
    sky_line_geometry under;
    kvl_space_lines low = line_of({"D", "D"});
    planetarium_line_segments(d, low, 1, fake_resolve, under);
    EXPECT_TRUE(under.segments.empty());
}

// The point keeps the object it found, and follows the table when an object goes or comes back.
TEST(SkyFigures, ObjectPointFollowsTheObjectTable) {
    const vector3<double> saved_sun = sun_position;
    sun_position = {1, 2, 3};
    clear_scene_objects();
    register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "OTHER");
    const int sun = register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "FIGURE_POINT");
    const kvl_space_point p = star("FIGURE_POINT");
    vector3<double> at;
    ASSERT_TRUE(resolve_space_point(p, at));
    EXPECT_EQ(at.z, 3);
    ASSERT_TRUE(erase_object(sun));
    EXPECT_FALSE(resolve_space_point(p, at)) << "an erased object still resolves";
    register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "FIGURE_POINT");
    sun_position = {4, 5, 6};
    ASSERT_TRUE(resolve_space_point(p, at));
    EXPECT_EQ(at.z, 6);
    clear_scene_objects();
    EXPECT_FALSE(resolve_space_point(p, at));
    sun_position = saved_sun;
}

TEST(SkyFigures, WidthInMilliradians) {
    kvl_draw_struct d;
    d.size_factors[1] = 2;
    d.pixel_size = 0.0005f;  // half a milliradian per pixel
    EXPECT_FLOAT_EQ(sky_line_width(d, 2 * 1.5f), 12);
}

TEST(SkyFigures, FarSphereRadiusFromSettings) {
    const kvl_settings saved = global_settings;
    global_settings.configuration.far_z = 2e9f;
    global_settings.configuration.screen_w = 180;
    EXPECT_FLOAT_EQ(space_sphere_radius(0.01), float(2e9 * 0.5 / (2000 / 0.01)));
    global_settings = saved;
}

}  // namespace

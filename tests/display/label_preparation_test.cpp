// Name labels and attached subtitles in the draw list: which objects want a label (switches, target,
// selection, sub-mode), how strongly it shows, and the scene size of its text. The minor bodies,
// stars and subtitle windows are their owners' records; the other positions come through the seam.
// The camera sits at the origin looking along -z.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/nearby_galaxy_records.h"
#include "core/small_body_records.h"
#include "deepsky/star_catalogue.h"
#include "display/draw_list_space.h"
#include "display/label_preparation.h"
#include "display/object_label_fade.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/label.h"
#include "guides/subtitles.h"
#include "scene/fixed_objects.h"
#include "scene/label_objects.h"
#include "scene/z_list.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/switches.h"
#include "support/planet_records.h"
#include "support/record_table_guard.h"

namespace {

// Positions in the fixture are in the same units as this factor: the minor planets' anchor sits
// 2.5 AU along x, and the half-fade scale in FadesByKind is built from it.
constexpr double AU = AU_IN_PC_EXACT;
constexpr double PX = 0.001;

// SetUp copies this point into every planet slot, so each planet sits 10 units straight ahead of
// the camera; that 10 is the distance in the size units of the later tests.
vector3<double> planet_at;

// Each test starts from empty object, label, fixed-object, switch, selection and subtitle tables,
// and the global small-body and star tables are put back after it, so rows in one test cannot see
// objects registered by another.
class LabelPreparation : public testing::Test {
  protected:
    planet_records_guard planet_records;
    record_table_guard<std::vector<nearby_galaxy2>> galaxy_records{nearby_galaxies};
    // Copies of the global tables taken in SetUp and written back in TearDown.
    vector_map<small_object> saved_small_objects;
    std::vector<kvl_star> saved_stars;
    // One draw struct per test; each table row sets the target, origin distance and view scale it
    // needs before the call.
    kvl_draw_struct draw;

    void SetUp() override {
        // Runs before the test as well as after it, so objects left by an earlier failing test do
        // not shift the indices that add() returns.
        reset();
        planet_at = {0, 0, -10};
        for (vector3<double>& p : planet_positions) p = planet_at;
        // A minor planet, a trans-Neptunian and an interstellar object.
        saved_small_objects = small_objects;
        // After clearing, the order of appends fixes the small-body indices: CERES is 0 with type
        // 1, ERIS is 1 with type 11 and OUMUAMUA is 2 with type 13. The tests pass these indices
        // to OBJECT_SMALL_BODY.
        small_objects.clear();
        for (const auto& [key, type] :
             {std::pair{"CERES", 1}, std::pair{"ERIS", 11}, std::pair{"OUMUAMUA", 13}}) {
            small_object body;
            body.type = type;
            small_objects.append(body, key);
        }
        // The real star list is moved aside rather than copied. The clear then guarantees an empty
        // list even if the saved list was already empty.
        saved_stars.swap(stars);
        stars.clear();
        draw.main_mode = 1;
        draw.view_scale = 1;
        // The pixel size is stored as a float, so the constant is narrowed here.
        draw.pixel_size = float(PX);
        draw.label_size = 1;
    }
    void TearDown() override {
        // The tables are emptied first and the saved globals restored second, so the restore is
        // not wiped out.
        reset();
        small_objects = saved_small_objects;
        stars.swap(saved_stars);
    }
    static void reset() {
        clear_scene_objects();
        labels.clear();
        fixed_objects.clear();
        clear_all_switches();
        clear_selection();
        reset_subtitles();
    }
    // Clears all switches first, so the result is exactly the listed set and nothing is inherited
    // from an earlier call.
    static void switches(std::initializer_list<int> ids) {
        clear_all_switches();
        for (int id : ids) set_switch_bit(id, true);
    }
    // Returns the object's index in the scene table. The label, fade and sizing calls take this
    // index, not the key.
    static int add(int kind, int index, const std::string& key) {
        return register_object(kvl_object(kind, index, 0, 1), key);
    }
};

}  // namespace

TEST_F(LabelPreparation, ShownBySwitchesTargetAndSelection) {
    const int sun = add(OBJECT_SUN, 0, "SUN");
    const int mars = add(OBJECT_PLANET, 3, "MARS");
    const int pluto = add(OBJECT_PLANET, 8, "PLUTO");
    const int minor = add(OBJECT_SMALL_BODY, 0, "CERES");
    const int tno = add(OBJECT_SMALL_BODY, 1, "ERIS");
    const int iso = add(OBJECT_SMALL_BODY, 2, "OUMUAMUA");
    const int oort = add(OBJECT_OORT_CLOUD, 0, "OORT");
    const int cluster = add(OBJECT_GLOBULAR_CLUSTER, 0, "M13");
    const int galaxy = add(OBJECT_NEARBY_GALAXY, 0, "M31");
    const int maser = add(OBJECT_MASER_SOURCE, 0, "MASER");
    // The fixed object of type 5 stands for the minor planets' label. Its label follows the
    // minor-planet display and name switches, as the table below checks.
    const int minor_label = add(OBJECT_FIXED_POINT, add_fixed_object({}, 5), "MinorPlanetsLabel0");
    const int our_galaxy = add(OBJECT_FIXED_POINT, add_fixed_object({}, OBJECT_OUR_GALAXY), "OUR_GALAXY");
    const int view_point = add(OBJECT_FIXED_POINT, add_fixed_object({}, FIXED_VIEW_POINT_TYPE), "VIEW");
    const int square = add(OBJECT_SCALE_LINE, 20, "SCALE20");
    const int circle = add(OBJECT_SCALE_LINE, 3, "SCALE3");
    const int floating = add(OBJECT_FLOATING_POINT, 0, "FloatingObject");
    // Only M31 is selected. With a select switch on, Mars is therefore hidden unless it is the
    // target, while the galaxy passes.
    insert_selection_key("M31");

    // The defaults are no target, origin distance 0 and view scale 1. Each row overrides only what
    // its case needs.
    struct row {
        const char* what;
        int object;
        std::vector<int> on;
        bool expected;
        int target = -1;
        double origin = 0, scale = 1;
    };
    // The thresholds are set in pairs one step apart. The cluster shows from origin 1000 but not
    // 999; the galaxy shows from 10000 but not 9999; the maser shows from scale 10 but not 9; our
    // galaxy shows from 4000 but not 3999. Being the target overrides the distance limit and the
    // maser's fade-out.
    const row rows[] = {
        {"Sun", sun, {SWITCH_SUN_DISP, SWITCH_SUN_NAME}, true},
        {"Sun without its name", sun, {SWITCH_SUN_DISP}, false},
        {"planet", mars, {SWITCH_PLANET_DISP, SWITCH_PLANET_NAME}, true},
        {"planet, select on, not selected",
         mars,
         {SWITCH_PLANET_DISP, SWITCH_PLANET_NAME, SWITCH_PLANET_SELECT},
         false},
        {"planet, select on, the target",
         mars,
         {SWITCH_PLANET_DISP, SWITCH_PLANET_NAME, SWITCH_PLANET_SELECT},
         true,
         mars},
        {"planet 8 takes the TNO switches", pluto, {SWITCH_PLANET_DISP, SWITCH_PLANET_NAME}, false},
        {"planet 8 with TNO switches", pluto, {SWITCH_TNO_DISP, SWITCH_TNO_NAME}, true},
        {"minor planet", minor, {SWITCH_MINOR_PLANET_DISP, SWITCH_MINOR_PLANET_NAME}, true},
        {"type 11 takes the TNO switches", tno, {SWITCH_MINOR_PLANET_DISP, SWITCH_MINOR_PLANET_NAME}, false},
        {"type 11", tno, {SWITCH_TNO_DISP, SWITCH_TNO_NAME}, true},
        {"type 13", iso, {SWITCH_ISO_DISP, SWITCH_ISO_NAME}, true},
        {"Oort cloud", oort, {SWITCH_OORT_CLOUD_DISP, SWITCH_TNO_NAME}, true},
        {"cluster from nearby", cluster, {SWITCH_GLOB_CLSTR_DISP, SWITCH_PLANET_NAME}, false, -1, 999},
        {"cluster from 1000 pc", cluster, {SWITCH_GLOB_CLSTR_DISP, SWITCH_PLANET_NAME}, true, -1, 1000},
        {"cluster as the target", cluster, {SWITCH_GLOB_CLSTR_DISP, SWITCH_PLANET_NAME}, true, cluster},
        {"selected galaxy from afar",
         galaxy,
         {SWITCH_NEARBY_GALAXY_DISP, SWITCH_NEARBY_GALAXY_NAME, SWITCH_NEARBY_GALAXY_SELECT},
         true,
         -1,
         10000},
        {"galaxy too near", galaxy, {SWITCH_NEARBY_GALAXY_DISP, SWITCH_NEARBY_GALAXY_NAME}, false, -1, 9999},
        {"maser at s = 10", maser, {SWITCH_KESO_OBJECT_DISP, SWITCH_STAR_NAME}, true, -1, 0, 10},
        {"maser below s = 10", maser, {SWITCH_KESO_OBJECT_DISP, SWITCH_STAR_NAME}, false, -1, 0, 9},
        {"maser faded out", maser, {SWITCH_KESO_OBJECT_DISP, SWITCH_STAR_NAME}, false, -1, 0, 100000},
        {"maser target faded out",
         maser,
         {SWITCH_KESO_OBJECT_DISP, SWITCH_STAR_NAME},
         true,
         maser,
         0,
         100000},
        {"minor planets' label", minor_label, {SWITCH_MINOR_PLANET_DISP, SWITCH_MINOR_PLANET_NAME}, true},
        {"our galaxy below s = 4000",
         our_galaxy,
         {SWITCH_OUR_GALAXY_DISP, SWITCH_OUR_GALAXY_NAME},
         false,
         -1,
         0,
         3999},
        {"our galaxy", our_galaxy, {SWITCH_OUR_GALAXY_DISP, SWITCH_OUR_GALAXY_NAME}, true, -1, 0, 4000},
        {"the fixed view point never", view_point, {}, false},
        {"scale square step", square, {SWITCH_SCALE_SQUARE_DISP}, true},
        {"scale circle needs its own switch", circle, {SWITCH_SCALE_SQUARE_DISP}, false},
        {"scale circle", circle, {SWITCH_SCALE_CIRCLE_DISP}, true},
        {"floating point never", floating, {}, false},
    };
    for (const row& r : rows) {
        // All three draw fields and the switches are set on every row, so no value from the
        // previous row carries into the next case.
        clear_all_switches();
        for (int id : r.on) set_switch_bit(id, true);
        draw.target_index = r.target;
        draw.origin_distance = r.origin;
        draw.view_scale = r.scale;
        EXPECT_EQ(object_label_shown(draw, r.object), r.expected) << r.what;
    }

    // The image and 3-D chart sub-modes show no label.
    switches({SWITCH_SUN_DISP, SWITCH_SUN_NAME, SWITCH_MINOR_PLANET_DISP, SWITCH_MINOR_PLANET_NAME});
    // The sub-mode check uses the Sun with its switches on and no target. Only the sub-mode
    // changes between the three calls.
    draw.target_index = -1;
    draw.sub_mode = SUBMODE_IMAGE;
    EXPECT_FALSE(object_label_shown(draw, sun));
    draw.sub_mode = SUBMODE_3D_CHART;
    EXPECT_FALSE(object_label_shown(draw, sun));
    draw.sub_mode = SUBMODE_NORMAL;
    EXPECT_TRUE(object_label_shown(draw, sun));
    // Indices below zero or past the registered objects return false instead of reading outside
    // the table.
    EXPECT_FALSE(object_label_shown(draw, -1));
    EXPECT_FALSE(object_label_shown(draw, 1000));
}

TEST_F(LabelPreparation, FadesByKind) {
    const int sun = add(OBJECT_SUN, 0, "SUN");
    const int galaxy = add(OBJECT_NEARBY_GALAXY, 0, "M31");
    const int maser = add(OBJECT_MASER_SOURCE, 0, "MASER");
    const int minor_label =
        add(OBJECT_FIXED_POINT, add_fixed_object({2.5 * AU, 0, 0}, 5), "MinorPlanetsLabel0");
    const int our_galaxy = add(OBJECT_FIXED_POINT, add_fixed_object({}, OBJECT_OUR_GALAXY), "OUR_GALAXY");
    const int view_point = add(OBJECT_FIXED_POINT, add_fixed_object({}, FIXED_VIEW_POINT_TYPE), "VIEW");
    // The galaxy record sits 40000 along -z. This matches target_position for the target rows, so
    // origin 20000 is halfway to the galaxy.
    nearby_galaxies.emplace_back().position = {0, 0, -40000};
    // The minor planets' anchor: s / (2.3 x 2.5 AU) = 3 is halfway up the fade-in.
    const double half_in = 3 * 2.3 * 2.5 * AU;

    struct row {
        const char* what;
        int object;
        double origin, scale;
        float expected;
        int target = -1;
    };
    // Worked Sun case: at 300 pc the fade is (1 - 300/50000)^2 = 0.994^2 = 0.988036. At 299.99 it
    // is still 1, and at 50000 the factor reaches 0.
    const row rows[] = {
        {"Sun below 300 pc", sun, 299.99, 1, 1},
        {"Sun jumps at 300 pc", sun, 300, 1, float((1 - 300.0 / 50000) * (1 - 300.0 / 50000))},
        {"Sun from 50000 pc", sun, 50000, 1, 0},
        // The approach ramp comes first, even for the target.
        {"galaxy target nearby", galaxy, 20000, 1, 0.5f, galaxy},
        {"galaxy target far, s above 1e8", galaxy, 40000, 5.5e8, 0.5f, galaxy},
        {"galaxy target far, s above 1e9", galaxy, 40000, 2e9, 0, galaxy},
        {"maser below s = 10", maser, 0, 5, 0},
        {"maser ramp", maser, 0, 505, 0.5f},
        {"maser target", maser, 0, 5, 1, maser},
        {"minor planets' label, halfway", minor_label, 0, half_in, 0.5f},
        {"our galaxy label ramp", our_galaxy, 0, 27000, 0.5f},
        {"our galaxy label above 1e8", our_galaxy, 0, 5.5e8, 0.5f},
        {"our galaxy label under 0.01", our_galaxy, 0, 4200, 0},
        {"fixed view point", view_point, 0, 1, 0},
    };
    for (const row& r : rows) {
        draw.origin_distance = r.origin;
        draw.view_scale = r.scale;
        draw.target_index = r.target;
        // Rows without a target leave the target position at the origin.
        draw.target_position = r.target >= 0 ? vector3<double>{0, 0, -40000} : vector3<double>{};
        EXPECT_NEAR(calc_object_fade(draw, r.object), r.expected, 1e-5) << r.what;
    }
    // An invalid index gives no fade.
    EXPECT_EQ(calc_object_fade(draw, -1), 0);
}

TEST_F(LabelPreparation, LabelSizeIsItsTextLengthAtTheObject) {
    switches({SWITCH_PLANET_DISP, SWITCH_PLANET_NAME});
    const int mars = add(OBJECT_PLANET, 3, "MARS");
    // The 0.5 is the text scale, which multiplies into the expected size.
    const int label = add_label("MARS", mars, "NameObject", 1, 0.5f, 0, 0, true);
    const kvl_label& a = labels[size_t(label)];
    const auto& c = global_settings.configuration;
    // 10 pc away, a 4-character text ("MARS" has no UI text) at text scale 0.5.
    const double unit = 2 * 10 / double(c.screen_z) * c.screen_w / 180;
    draw.label_size = 2;
    label_sizing s = prepare_label_object(draw, label);
    ASSERT_TRUE(s.shown);
    EXPECT_NEAR(s.size, unit * 0.5 * 4, 1e-9);
    EXPECT_FLOAT_EQ(s.fade, calc_object_fade(draw, mars));

    // The label's alpha scales the fade; below 0.02 the label hides.
    labels[size_t(label)].apparent_size_factor = 0.01f;
    EXPECT_FALSE(prepare_label_object(draw, label).shown);
    labels[size_t(label)].apparent_size_factor = 1;

    // Through the list: the label entry is sized and listed with label mode 1.
    z_list list;
    std::vector<int> modes;
    draw.z_list = &list;
    draw.label_modes = &modes;
    // With the near frustum spanning 1 to 1000, the label at distance 10 belongs to the near list;
    // near_count checks this below.
    draw.render_camera.near_frustum.near = 1;
    draw.render_camera.near_frustum.far = 1000;
    draw.render_camera.far_frustum.far = 1e6;
    for (int i = 0; i < 4; ++i) draw.near_plane_offsets[i] = -1e9;
    build_draw_list_space(&draw, 1);
    const kvl_object& entry = scene_object(a.object);
    EXPECT_NEAR(entry.size, unit * 0.5 * 4, 1e-9);
    // The same size goes to both the near and far size slots.
    EXPECT_EQ(entry.size, entry.far_size);
    EXPECT_EQ(modes[size_t(a.object)], LABEL_LARGE);
    EXPECT_EQ(list.near_count, 1);

    // A star's label uses the width stored with the star and hides below 0.01.
    stars.assign(1, kvl_star{});
    stars[0].show_name = 1;
    float& width = stars[0].label_width;
    stars[0].position = {0, 0, -10};
    switches({SWITCH_STAR_DISP, SWITCH_STAR_NAME});
    draw.origin_distance = 1.5;
    const int star = add(OBJECT_STAR, 0, "VEGA");
    const int star_label = add_label("VEGA", star, "NameObject", 1, 1, 0, 0, true);
    // The modes are resized to cover the star and its label, which were registered after the list
    // was built. Every entry starts at LABEL_NONE.
    modes.assign(size_t(scene_object_count()), LABEL_NONE);
    modes[size_t(star)] = LABEL_SMALL;  // the star itself wide enough for a label in this view
    // 0.009 is just under the 0.01 cutoff for a star's width.
    width = 0.009f;
    EXPECT_FALSE(prepare_label_object(draw, star_label).shown);
    width = 3;
    s = prepare_label_object(draw, star_label);
    ASSERT_TRUE(s.shown);
    // With text scale 1, the stored width 3 replaces the text length × scale, giving unit × 3.
    EXPECT_NEAR(s.size, unit * 3, 1e-6);
    // A star too small on screen for a label shows no name either.
    modes[size_t(star)] = LABEL_NONE;
    EXPECT_FALSE(prepare_label_object(draw, star_label).shown);

    // An erased label, or an index outside the list, is hidden.
    erase_object(erase_label(label));
    EXPECT_FALSE(prepare_label_object(draw, label).shown);
    EXPECT_FALSE(prepare_label_object(draw, 99).shown);
}

TEST_F(LabelPreparation, SubtitleFollowsItsWindowAndObject) {
    const int first = add(OBJECT_PLANET, 3, "MARS");
    // The subtitle's scene object is registered only so the subtitle tables have a scene entry.
    // Index 0 in the calls below picks the single entry of subtitle_objects().
    add(OBJECT_SUBTITLE, 0, "SUBTITLE_A");
    subtitle_window& window = subtitle_windows()["A"];
    window.type = SUBTITLE_OBJECT_LABEL;
    window.object_key = "MARS";
    subtitle_objects() = {{"A", first, "MARS"}};
    const auto& c = global_settings.configuration;
    // Without the factor 2 used in the label test: label_size stays at 1 from SetUp.
    const double unit = 10 / double(c.screen_z) * c.screen_w / 180;
    EXPECT_FALSE(prepare_subtitle_object(draw, 0).shown);  // SUBTITLES_DISP off
    switches({SWITCH_SUBTITLES_DISP, SWITCH_PLANET_DISP, SWITCH_PLANET_NAME});
    window.color.a = 0.5f;
    label_sizing s = prepare_subtitle_object(draw, 0);
    ASSERT_TRUE(s.shown);
    EXPECT_NEAR(s.size, unit, 1e-9);
    // The subtitle's fade is the window colour's alpha.
    EXPECT_EQ(s.fade, 0.5f);

    // 0.019 is under the 0.02 cutoff.
    window.color.a = 0.019f;
    EXPECT_FALSE(prepare_subtitle_object(draw, 0).shown);
    window.color.a = 1;
    window.display = false;
    EXPECT_FALSE(prepare_subtitle_object(draw, 0).shown);
    window.display = true;
    // The object's label would not show: nor does the subtitle.
    set_switch_bit(SWITCH_PLANET_NAME, false);
    EXPECT_FALSE(prepare_subtitle_object(draw, 0).shown);
    set_switch_bit(SWITCH_PLANET_NAME, true);
    // A key that names no entry stands for the first entry of the table.
    window.object_key = "NOWHERE";
    EXPECT_TRUE(prepare_subtitle_object(draw, 0).shown);
    // Because Mars was registered first and has index 0, the fallback to the first entry lands on
    // Mars, whose label is shown.
    EXPECT_EQ(first, 0);
}

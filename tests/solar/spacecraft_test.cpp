// Spacecraft from "spacecraft.dat" and their definition files: the list and definition rules, the
// shared model list, scene objects and labels, the names pass and the positions about the origin body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/seam.h"
#include "core/spacecraft_positions.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "gfx/model_mesh.h"
#include "script/object_table.h"
#include "solar/model_files.h"
#include "solar/spacecraft.h"
#include "solar/spacecraft_definition.h"

namespace {

const std::string fixtures = std::string(KVL_FIXTURES_DIR) + "/solar/";
// The Julian date of J2000, the zero of the trajectory's days.
constexpr double J2000 = 2451545.0;

// The fixture trajectory's track, scene units.
vector3<double> track(double t) {
    // Uses the same cubic in days since J2000 as the small-body fixture's track, in km, turned
    // into scene units by KM_IN_PC_EXACT. At J2000 itself it is (1.5e8, −4e7, 2e6) km.
    const double u = t - J2000;
    return vector3<double>{1.5e8 + 2.0e5 * u - 3.0 * u * u + 0.002 * u * u * u,
                           -4.0e7 + 1.0e5 * u + 1.5 * u * u - 0.001 * u * u * u,
                           2.0e6 - 50.0 * u + 0.25 * u * u} *
           KM_IN_PC_EXACT;
}

void expect_near(const vector3<double>& a, const vector3<double>& b) {
    const vector3<double> d = a - b;
    // Allows a relative tolerance of 1e-6 of the expected length, plus 1e-15 so that an expected
    // zero vector still allows rounding.
    EXPECT_LT(std::sqrt(dot(d, d)), 1e-6 * std::sqrt(dot(b, b)) + 1e-15) << a.x << " " << b.x;
}

class Spacecraft : public testing::Test {
  protected:
    // The list is read from the fixtures through the spacecraft directory, with its stderr kept in
    // notes.
    void SetUp() override {
        clear();
        set_directory(directories[DIR_SPACECRAFT], fixtures);
        testing::internal::CaptureStderr();
        load_spacecraft_list();
        notes = testing::internal::GetCapturedStderr();
    }
    void TearDown() override {
        clear();
        init_default_directories();
    }
    // The Sun and Earth positions are reset too, since spacecraft positions are built on them.
    static void clear() {
        spacecraft_list.clear();
        spacecraft_positions.clear();
        model_list.clear();
        model_paths.clear();
        labels.clear();
        clear_scene_objects();
        sun_position = {};
        planet_positions[EARTH_INDEX] = {};
    }
    std::string notes;
};

TEST_F(Spacecraft, TheListAndDefinitionRules) {
    // Comments, a definition without TRAJECTORY, a name leaving the directory and a missing file add
    // nothing; a CRLF list line and CRLF definition lines read as without the CR.
    EXPECT_EQ(spacecraft_keys(), (std::vector<std::string>{"SC_A", "SC_B", "SC_SUN", "SC_CRLF"}));
    EXPECT_EQ(spacecraft_count(), 4);
    EXPECT_EQ(spacecraft_positions.size(), 4u);
    EXPECT_EQ(find_spacecraft_index("SC_NONE"), -1);
    // The keys keep the list's order, and the rejected path that leaves the directory is named in
    // the notes.
    EXPECT_NE(notes.find("../outside.def"), std::string::npos) << notes;

    // model -1 means no model; trajectory tells whether a trajectory loaded.
    struct Expected {
        const char* key;
        int origin, model;
        bool trajectory;
    } expected[] = {{"SC_A", ORIGIN_EARTH, 0, true},
                    {"SC_B", ORIGIN_BARYCENTRE, 0, true},
                    {"SC_SUN", ORIGIN_SUN, -1, false},
                    {"SC_CRLF", ORIGIN_SUN, 0, true}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(find_spacecraft_index(expected[i].key), i);
        EXPECT_EQ(spacecraft_list[i].origin, expected[i].origin);
        EXPECT_EQ(spacecraft_list[i].model, expected[i].model);
        EXPECT_EQ(spacecraft_list[i].trajectory.loaded, expected[i].trajectory);
    }
    // One model entry for the three that name box.obj, with the first one's scale and offset.
    ASSERT_EQ(model_list.size(), 1u);
    EXPECT_EQ(model_list[0].scale, 2.0f);
    EXPECT_EQ(model_list[0].offset, (vector3<float>{1, 2, 3}));
    EXPECT_EQ(model_paths.at(fixtures + "box.mtl"), -1) << "not a Wavefront object file";
}

TEST(SpacecraftDefinition, ValuesParseByTheirRules) {
    // Each case lists the parsed key/value lines and what the parse must give. When nothing is
    // given, origin falls back to ORIGIN_BARYCENTRE and scale to 1.
    struct Case {
        std::vector<key_value> lines;
        bool used;
        int origin;
        bool scale_given;
        float scale;
        bool offset_given;
        vector3<float> offset;
    } cases[] = {
        {{{"KEY", "A"},
          {"MODEL", "m.obj"},
          {"TRAJECTORY", "t.ppi"},
          {"ORIGIN", "EARTH"},
          {"OFFSET", "1, 2, 3"}},
         true,
         ORIGIN_EARTH,
         false,
         1,
         true,
         {1, 2, 3}},
        {{{"key", "A"}, {"model", "m.obj"}, {"trajectory", "t.ppi"}, {"origin", "earth"}, {"scale", "2.5"}},
         true,
         ORIGIN_EARTH,
         true,
         2.5f,
         false,
         {}},
        {{{"KEY", "A"}, {"MODEL", "m.obj"}, {"TRAJECTORY", "t.ppi"}, {"ORIGIN", "Moon"}, {"OFFSET", "1, 2"}},
         true,
         ORIGIN_BARYCENTRE,
         false,
         1,
         false,
         {}},
        {{{"KEY", "A"}, {"MODEL", "m.obj"}, {"TRAJECTORY", "t.ppi"}, {"ORIGIN", "Sun"}, {"OFFSET", "1,,3"}},
         true,
         ORIGIN_SUN,
         false,
         1,
         false,
         {}},
        {{{"KEY", "A"}, {"MODEL", "m.obj"}, {"TRAJECTORY", "t.ppi"}, {"OFFSET", "1,2,3,4"}, {"SCALE", "nan"}},
         true,
         ORIGIN_BARYCENTRE,
         false,
         1,
         false,
         {}},
        {{{"KEY", "A"}, {"MODEL", "m.obj"}, {"TRAJECTORY", "t.ppi"}, {"SCALE", "3"}, {"SCALE", "x"}},
         true,
         ORIGIN_BARYCENTRE,
         false,
         1,
         false,
         {}},
        {{{"KEY", "A"}, {"MODEL", "m.obj"}}, false, ORIGIN_BARYCENTRE, false, 1, false, {}},
        {{{"KEY", "A"}, {"MODEL", ""}, {"TRAJECTORY", "t.ppi"}},
         false,
         ORIGIN_BARYCENTRE,
         false,
         1,
         false,
         {}},
    };
    // The cases in order are: upper-case keys; lower-case keys and values; ORIGIN Moon with two
    // offset numbers, giving the barycentre; an empty offset field; four offset numbers and a NaN
    // scale; a good SCALE followed by a bad one, which leaves none given; no TRAJECTORY; and an
    // empty MODEL. The last two are unused.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        spacecraft_definition d;
        EXPECT_EQ(parse_spacecraft_definition(c.lines, d), c.used);
        EXPECT_EQ(d.origin, c.origin);
        EXPECT_EQ(d.scale_given, c.scale_given);
        EXPECT_EQ(d.scale, c.scale);
        EXPECT_EQ(d.offset_given, c.offset_given);
        // An offset that is not given is left unchecked.
        if (c.offset_given) {
            EXPECT_EQ(d.offset, c.offset);
        }
    }
}

// A SCALE or OFFSET that is given but is no number is named with its line, and the model keeps its
// size and place; a number with a unit after it is none.
TEST(SpacecraftDefinition, AScaleOrOffsetThatIsNoNumberIsNamedWithItsLine) {
    // The third value of each line is its line number, which the problems carry.
    const std::vector<key_value> lines = {{"KEY", "A", 1},
                                          {"MODEL", "m.obj", 2},
                                          {"TRAJECTORY", "t.ppi", 3},
                                          {"SCALE", "2x", 4},
                                          {"OFFSET", "1, 0x2, 3", 5}};
    spacecraft_definition d;
    EXPECT_TRUE(parse_spacecraft_definition(lines, d));
    EXPECT_FALSE(d.scale_given);
    EXPECT_EQ(d.scale, 1);
    EXPECT_FALSE(d.offset_given);
    // 0x2 is rejected just like 2x, so the whole offset is dropped and one problem is recorded for
    // each line.
    EXPECT_EQ(
        d.problems,
        (std::vector<std::pair<int, std::string>>{
            {4, "SCALE: 2x: a number was expected; 1 is used"},
            {5, "OFFSET: 1, 0x2, 3: three numbers x, y, z separated by commas were expected; the model is "
                "not moved"}}));

    spacecraft_definition fine;
    // Spaces around a value and exponent notation are accepted, so " 2e1 " reads as 20 with no
    // problem.
    EXPECT_TRUE(parse_spacecraft_definition(
        {{"KEY", "A", 1}, {"MODEL", "m.obj", 2}, {"TRAJECTORY", "t.ppi", 3}, {"SCALE", " 2e1 ", 4}}, fine));
    EXPECT_EQ(fine.scale, 20);
    EXPECT_TRUE(fine.problems.empty());
}

TEST_F(Spacecraft, ObjectsAndLabelsInTableOrder) {
    // Labels are added after loading. Every spacecraft must then have, in table order, its entry
    // and a label keyed with the LABEL_ prefix.
    add_spacecraft_labels();
    for (int i = 0; i < spacecraft_count(); ++i) {
        const std::string& key = spacecraft_list.key(i);
        const int object = find_object_index(key);
        ASSERT_GE(object, 0) << key;
        EXPECT_EQ(scene_object(object).kind, OBJECT_SPACECRAFT);
        EXPECT_EQ(scene_object(object).index, i);
        EXPECT_EQ(scene_object(object).flag, 1);
        const int label_object = find_object_index("LABEL_" + key);
        ASSERT_GE(label_object, 0);
        const kvl_label& label = labels.at(size_t(scene_object(label_object).index));
        EXPECT_EQ(label.owner, object);
        EXPECT_EQ(label.color_key, "NameSpacecraft");
        // Labels are drawn at 0.9 of the configured object-name size.
        EXPECT_FLOAT_EQ(label.text_scale, 0.9f * global_settings.color.object_name_size);
        EXPECT_FLOAT_EQ(label.offset_factor, float(1.5 / 3.0856775814913673e13));
    }
}

TEST_F(Spacecraft, PositionsAreTheOriginBodyPlusTheTrajectory) {
    // Small, distinct Sun and Earth positions let each origin's share show next to the track.
    const vector3<double> sun{1e-6, 2e-6, 3e-6}, earth{4e-6, -5e-6, 6e-7};
    sun_position = sun;
    planet_positions[EARTH_INDEX] = earth;
    const double t = J2000 + 4.5;
    update_spacecraft_positions(t);
    // SC_A is placed about the Earth and SC_B about the barycentre, so SC_B is the track alone.
    // SC_SUN has no trajectory and sits exactly on the Sun, and SC_CRLF is placed about the Sun.
    expect_near(spacecraft_object_position(0), earth + track(t));
    expect_near(spacecraft_object_position(1), track(t));
    EXPECT_EQ(spacecraft_object_position(2), sun) << "without its trajectory it sits at its origin";
    expect_near(spacecraft_object_position(3), sun + track(t));
    // get_spacecraft_position gives a position for any date, here J2000 + 1, away from the last
    // update.
    expect_near(get_spacecraft_position(0, J2000 + 1), earth + track(J2000 + 1));
    // Index 4 is past the four spacecraft, and -1 and 7 are out of range too; all give the zero
    // vector.
    EXPECT_EQ(spacecraft_object_position(4), vector3<double>{});
    EXPECT_EQ(spacecraft_object_position(-1), vector3<double>{});
    EXPECT_EQ(get_spacecraft_position(7, t), vector3<double>{});
}

TEST_F(Spacecraft, TheNamesPassTakesANameOnlyWithItsKey) {
    // found is true only when both a key and a name in the language are read. The key and name
    // outputs are still checked when it is false.
    struct Case {
        const char* file;
        const char* lang_id;
        bool found;
        const char* key;
        const char* name;
    } cases[] = {
        {"sc_a.def", "EN", true, "SC_A", "Craft A"},
        {"sc_a.def", "JA", false, "", "Name without a key"},
        {"sc_a.def", "FR", false, "", ""},
        {"sc_b.def", "EN", false, "SC_B", ""},
        {"no_such_definition.def", "EN", false, "", ""},
        {"../outside.def", "EN", false, "", ""},
        {"sc_a.def\r", "EN", true, "SC_A", "Craft A"},
    };
    // The cases are: in Japanese a name but no key, in French nothing, and SC_B a key but no
    // English name. A missing file and a path leaving the directory give nothing, and a trailing
    // CR on the file name is dropped.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.lang_id);
        std::string file = c.file;
        if (file.ends_with("\\r")) file.replace(file.size() - 2, 2, "\r");
        std::string key, name;
        // The reader's messages about bad files are captured and dropped.
        testing::internal::CaptureStderr();
        EXPECT_EQ(read_spacecraft_name(directories[DIR_SPACECRAFT], file, c.lang_id, key, name), c.found);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(name, c.name);
    }
}

}  // namespace

// The eclipse settings read over one fixture that holds every malformed case next to good ones.
#include "surface/eclipse_settings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/kvl_object.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "script/object_table.h"

namespace {

constexpr int EARTH = 2;

class EclipseSettings : public ::testing::Test {
  protected:
    void SetUp() override {
        clear_scene_objects();
        planets.assign(3, planet{});
        satellites.clear();
        satellite moon;
        moon.key = "SAT_E_MOON";
        satellites.append(moon, moon.key);
        const struct {
            const char* key;
            int kind, index;
        } objects[] = {{"SUN", OBJECT_SUN, 0},
                       {"PLNT_EARTH", OBJECT_PLANET, EARTH},
                       {"SAT_E_MOON", OBJECT_SATELLITE, 0},
                       {"SMB_CERES", OBJECT_SMALL_BODY, 0},
                       {"SC_PROBE", OBJECT_SPACECRAFT, 0}};
        for (const auto& o : objects) register_object(kvl_object(o.kind, o.index, 0, 0), o.key);
    }
    void TearDown() override {
        clear_scene_objects();
        planets.clear();
        satellites.clear();
    }

    struct expected {
        int kind, index;
        float r, g, b;
    };
    static void expect_list(const std::vector<eclipse_obj_info>& list, const std::vector<expected>& want) {
        ASSERT_EQ(list.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(list[i].kind, want[i].kind);
            EXPECT_EQ(list[i].index, want[i].index);
            EXPECT_FLOAT_EQ(list[i].color[0], want[i].r);
            EXPECT_FLOAT_EQ(list[i].color[1], want[i].g);
            EXPECT_FLOAT_EQ(list[i].color[2], want[i].b);
        }
    }
};

TEST_F(EclipseSettings, EveryEntryOfTheFixtureLandsWhereItShould) {
    load_eclipse_settings(std::string(KVL_FIXTURES_DIR) + "/surface/eclipse_settings.json");
    // Alpha dropped, blanks trimmed, a word for a colour is black, the minor body dropped, the entry
    // without "Target" skipped, the one-level entry ignored, a second entry appended in file order
    // with the Sun among its shadowing keys dropped.
    expect_list(planets[EARTH].eclipse_objects, {{OBJECT_SATELLITE, 0, 1, 0, 0},
                                                 {OBJECT_SATELLITE, 0, 0, 0, 0},
                                                 {OBJECT_SATELLITE, 0, 0, 0, 0},
                                                 {OBJECT_SATELLITE, 0, 0, 1, 0},
                                                 {OBJECT_SATELLITE, 0, 0, 0, 1}});
    // An unknown key and a string of three pieces skipped.
    expect_list(satellites[0].eclipse_objects, {{OBJECT_PLANET, EARTH, 128 / 255.0f, 0, 0}});
    EXPECT_TRUE(planets[0].eclipse_objects.empty());
}

TEST_F(EclipseSettings, ALoadedTwiceTargetDarkensTwice) {
    const std::string text = R"({"a": [{"Target": "SAT_E_MOON", "ShadowingObjects": ["PLNT_EARTH"]}]})";
    for (int k = 0; k < 2; ++k) {
        std::istringstream in(text);
        load_eclipse_settings(in);
    }
    EXPECT_EQ(satellites[0].eclipse_objects.size(), 2u);
}

// A string with a byte that is no UTF-8 is read as no text, as a value of another type is: only its
// entry is left out, and it is described with its line and byte.
TEST_F(EclipseSettings, AByteThatIsNoUtf8LeavesOutOnlyItsEntry) {
    std::istringstream in("{\"a\": [{\"Target\": \"SAT_E_MOON\", \"ShadowingObjects\": [\"PLNT_EARTH\"]},\n"
                          "{\"Target\": \"PLNT_EARTH\xFF\", \"ShadowingObjects\": [\"SAT_E_MOON\"]},\n"
                          "{\"Target\": \"PLNT_EARTH\", \"ShadowingObjects\": [\"SAT_E_\xFF\"]}]}");
    std::vector<std::string> bad_texts;
    EXPECT_TRUE(load_eclipse_settings(in, &bad_texts));
    EXPECT_EQ(satellites[0].eclipse_objects.size(), 1u);
    EXPECT_TRUE(planets[EARTH].eclipse_objects.empty());
    EXPECT_EQ(bad_texts,
              (std::vector<std::string>{"\"PLNT_EARTH\\xFF\", whose byte 0xFF at line 2, byte 23 is no UTF-8",
                                        "\"SAT_E_\\xFF\", whose byte 0xFF at line 3, byte 54 is no UTF-8"}));
}

TEST_F(EclipseSettings, MalformedOrMissingFilesChangeNothing) {
    for (const std::string& text :
         {std::string(R"({"a": [{"Target": "PLNT_EARTH", "ShadowingObjects": ["SAT_E_MOON"]})"),
          std::string(""), std::string("[1, 2, 3]"), std::string("\"text\"")}) {
        std::istringstream in(text);
        load_eclipse_settings(in);
    }
    load_eclipse_settings(std::string(KVL_FIXTURES_DIR) + "/surface/no_such_file.json");
    EXPECT_TRUE(planets[EARTH].eclipse_objects.empty());
    EXPECT_TRUE(satellites[0].eclipse_objects.empty());
}

TEST_F(EclipseSettings, OnlyPlanetsAndSatellitesShadow) {
    EXPECT_EQ(make_eclipse_obj_info({"PLNT_EARTH", {0.5f, 0.25f, 1, 1}}).kind, OBJECT_PLANET);
    for (const char* key : {"SUN", "SMB_CERES", "SC_PROBE", "UNKNOWN"})
        EXPECT_THROW(make_eclipse_obj_info({key, {}}), std::runtime_error) << key;
}

}  // namespace

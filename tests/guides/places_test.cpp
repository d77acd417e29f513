/*
 * Checks place labels, the named surface points of a body. It covers how parse_places reads
 * records into a per-object table and stops at the first bad record. It covers the cmd_set_place,
 * cmd_set_all_places and cmd_remove_places commands. It also checks the drawing functions for
 * fading, nearness, lying weight, legibility and the label frame. The PlaceTable fixture registers
 * a moon, a planet and a star, and clears places and scene objects around every test. Tables are
 * found by object key, and get_place throws std::out_of_range for a key it lacks.
 */
#include "guides/places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "formats/key_data.h"
#include "guides/place_drawing.h"
#include "script/object_table.h"
#include "support/text_stream.h"

namespace {

class PlaceTable : public testing::Test {
  protected:
    void SetUp() override {
        clear_places();
        clear_scene_objects();
        // The star is registered so that a command naming it can be shown to create no table.
        register_object(kvl_object(OBJECT_SATELLITE, 0, 0, 1), "SAT_E_MOON");
        register_object(kvl_object(OBJECT_PLANET, 3, 0, 1), "PLNT_MARS");
        register_object(kvl_object(OBJECT_STAR, 0, 0, 1), "HIP_1");
    }
    void TearDown() override {
        clear_places();
        clear_scene_objects();
    }

    static void read(const std::string& text) {
        const text_stream stream(text);
        // text_stream gives parse_places a stream from a string, the same entry point a file uses.
        parse_places(stream.get());
    }
    static size_t count(const char* body) {
        const Places* p = find_places_of_object(body);
        // No table for the body counts as zero places.
        return p ? p->items.size() : 0;
    }
    static const PlaceItem& place(const char* body, const char* key) {
        // This dereferences without a check, so callers must know the body's table exists.
        return find_places_of_object(body)->get_place(key);
    }
};

TEST_F(PlaceTable, TheFixtureFile) {
    FILE* file = std::fopen(KVL_FIXTURES_DIR "/guides/places_edge_cases.dat", "r");
    ASSERT_NE(file, nullptr);
    parse_places(file);
    std::fclose(file);
    // Before OBJECT nothing is kept; TYPE 2 first makes types 0, 1 and 2 alike.
    EXPECT_EQ(find_places_of_object("EARLY"), nullptr);
    EXPECT_EQ(count("SAT_E_MOON"), 3u);
    // The key appears twice in the file, and the later record replaces the earlier.
    const PlaceItem& a = place("SAT_E_MOON", "CRATER_A");  // the later line wins
    EXPECT_EQ(a.lon, 11);
    EXPECT_EQ(a.lat, -21);
    EXPECT_EQ(a.type, 1);
    EXPECT_EQ(a.align, 'R');
    EXPECT_EQ(a.size, 1.5f);
    EXPECT_EQ(a.r1, 0.2f);
    EXPECT_EQ(a.r2, 0.02f);
    // The alpha comes from the type's colour: 128 of 255.
    EXPECT_NEAR(a.color.a, 128 / 255.0, 1e-6);
    EXPECT_TRUE(a.display);
    // A place line without an alignment leaves it as '\0'.
    EXPECT_EQ(place("SAT_E_MOON", "CRATER_B").align, '\0');
    // A later TYPE of index 1 styles only the places after it.
    EXPECT_EQ(place("SAT_E_MOON", "SMALL").r1, 0.05f);
    EXPECT_EQ(place("SAT_E_MOON", "SMALL").color, (RGBAf{0, 1, 0, 1}));
    EXPECT_EQ(place("PLNT_MARS", "MONS").lon, -133.8f);
}

TEST_F(PlaceTable, ABadRecordEndsTheFileAndKeepsWhatCameBefore) {
    // The head defines type index 2 and one place, so a place type above 2 and every line after a
    // bad one must be lost.
    const std::string head = "OBJECT : SAT_E_MOON\nTYPE : 2, 1, 0.1, 0.01, #FFFFFF\nFIRST : 1, 2, 0, R\n";
    const struct {
        const char* name;
        const char* bad;
    } cases[] = {
        {"type index past the types", "BAD : 1, 2, 3, R\n"},
        {"negative place type", "BAD : 1, 2, -1, R\n"},
        {"short place", "BAD : 1, 2, 0\n"},
        {"longitude not a number", "BAD : east, 2, 0, R\n"},
        {"type not an integer", "BAD : 1, 2, 0.5, R\n"},
        {"huge type index", "TYPE : 2000000000, 1, 0.1, 0.01, #FFFFFF\n"},
        {"exponent type index", "TYPE : 2e9, 1, 0.1, 0.01, #FFFFFF\n"},
        {"negative type index", "TYPE : -1, 1, 0.1, 0.01, #FFFFFF\n"},
        {"short type", "TYPE : 3, 1, 0.1, 0.01\n"},
        {"bad colour", "TYPE : 3, 1, 0.1, 0.01, red\n"},
        {"size not a number", "TYPE : 3, big, 0.1, 0.01, #FFFFFF\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so the count of 1 below is this case's alone.
        clear_places();
        testing::internal::CaptureStderr();
        {
            // The scope names the file in the messages, and it closes before the captured text is
            // read.
            const key_data_file_scope file("moon.dat");
            read(head + c.bad + "AFTER : 1, 2, 0, R\n");
        }
        const std::string printed = testing::internal::GetCapturedStderr();
        // Only FIRST survives: the bad record and the valid AFTER behind it are both dropped.
        EXPECT_EQ(count("SAT_E_MOON"), 1u);
        EXPECT_NO_THROW(place("SAT_E_MOON", "FIRST"));
        // The record that ends the reading is named, as written, with what is lost.
        std::string record(c.bad, std::strlen(c.bad) - 1);
        // rfind with position 0 matches only at the start, so this checks that the message begins
        // with this prefix.
        EXPECT_EQ(printed.rfind("moon.dat: 1 record dropped; the first: \"" + record + "\": a place", 0), 0u)
            << printed;
        EXPECT_NE(printed.find("was expected; the places after it are not read\n"), std::string::npos)
            << printed;
    }
}

TEST_F(PlaceTable, SetPlaceCreatesWithTheDefaultsOrChangesAPlace) {
    cmd_set_place({"ObjectKey:SAT_E_MOON", "PlaceKey:NEW", "Size:2"});
    const PlaceItem& p = place("SAT_E_MOON", "NEW");
    // A new place starts at 0, 0 with radii 0.1 and 0.01, alignment R and opaque white, and takes
    // only the sizes given.
    EXPECT_EQ(p.lon, 0);
    EXPECT_EQ(p.lat, 0);
    EXPECT_EQ(p.r1, 0.1f);
    EXPECT_EQ(p.r2, 0.01f);
    EXPECT_EQ(p.align, 'R');
    EXPECT_EQ(p.size, 2);
    EXPECT_EQ(p.color, (RGBAf{1, 1, 1, 1}));
    // Keys in any case; a bad value leaves its field; later items win.
    cmd_set_place({"objectkey:SAT_E_MOON", "PLACEKEY:NEW", "lon:12.5", "LAT:x", "Lat:-3", "Display:false",
                   "Color:#00000000", "Size:bad"});
    // p is read again after the second command, so this relies on the same stored place being
    // changed, not replaced.
    EXPECT_EQ(p.lon, 12.5f);
    EXPECT_EQ(p.lat, -3);
    EXPECT_FALSE(p.display);
    EXPECT_EQ(p.size, 2);
    EXPECT_EQ(p.color, (RGBAf{0, 0, 0, 0}));
}

TEST_F(PlaceTable, SetPlaceDoesNothingWithoutABodyThatCarriesPlaces) {
    const std::vector<std::string> cases[] = {
        {"ObjectKey:SAT_E_MOON", "PlaceKey:A"},           // two items
        {"ObjectKey:HIP_1", "PlaceKey:A", "Lon:1"},       // a star
        {"ObjectKey:NOWHERE", "PlaceKey:A", "Lon:1"},     // no such object
        {"ObjectKey:SAT_E_MOON", "PlaceKey:", "Lon:1"},   // empty place key
        {"ObjectKey:SAT_E_MOON", "PlaceKey A", "Lon:1"},  // no colon
    };
    // Each case names no place or no body that takes places, and none of them creates a table.
    for (const auto& items : cases) cmd_set_place(items);
    EXPECT_EQ(find_places_of_object("SAT_E_MOON"), nullptr);
    EXPECT_EQ(find_places_of_object("HIP_1"), nullptr);
}

TEST_F(PlaceTable, SetAllPlacesChangesOnlyTheStyle) {
    read("OBJECT : SAT_E_MOON\nTYPE : 0, 1, 0.1, 0.01, #FFFFFF\nA : 1, 2, 0, R\nB : 3, 4, 0, L\n");
    // Lon, Lat and PlaceKey are ignored here; only style fields such as R1 and Size reach every
    // place.
    cmd_set_all_places({"ObjectKey:SAT_E_MOON", "Lon:50", "Lat:50", "PlaceKey:A", "R1:0.5", "Size:3"});
    for (const char* key : {"A", "B"}) {
        EXPECT_EQ(place("SAT_E_MOON", key).r1, 0.5f);
        EXPECT_EQ(place("SAT_E_MOON", key).size, 3);
    }
    EXPECT_EQ(place("SAT_E_MOON", "A").lon, 1);
    EXPECT_EQ(place("SAT_E_MOON", "B").lat, 4);
    cmd_remove_places({"SAT_E_MOON"});
    // With only the body named, nothing is removed.
    EXPECT_EQ(count("SAT_E_MOON"), 2u) << "a body without place keys removes nothing";
    cmd_remove_places({"SAT_E_MOON", "A", "MISSING"});
    // A missing key is passed over while A is removed.
    EXPECT_EQ(count("SAT_E_MOON"), 1u);
    EXPECT_THROW(place("SAT_E_MOON", "A"), std::out_of_range);
}

TEST(PlaceDrawingMath, FadeBetweenOneAndAHalfAndTwoAndAHalfDegrees) {
    const auto a2 = [](double degrees) {
        // a2 turns an angle into the squared tangent that place_fade takes.
        const double t = std::tan(degrees * M_PI / 180);
        return t * t;
    };
    // At the lower bound the fade is exactly 0; between the bounds it is partial, and from just
    // above 2.5° it is 1.
    EXPECT_EQ(place_fade(0.0006853892, 100), 0);  // exactly 1.5 degrees: not drawn
    EXPECT_GT(place_fade(a2(2), 100), 0.05f);
    EXPECT_LT(place_fade(a2(2), 100), 1);
    EXPECT_FLOAT_EQ(place_fade(a2(2.5) * 1.0001, 100), 1);
    EXPECT_FLOAT_EQ(place_fade(a2(10), 100), 1);
    // Very close to the ground the fade is raised, then clamped by the caller's alpha.
    EXPECT_FLOAT_EQ(place_fade(a2(10), 0.005), 50);
}

TEST(PlaceDrawingMath, NearnessAndTheWeightOfTheLyingLabel) {
    EXPECT_FLOAT_EQ(place_nearness(1.4, 1), 1);
    EXPECT_FLOAT_EQ(place_nearness(10, 1), 1);
    // Nearness is 0 at 1.29, partial at 1.35 and 1 from 1.4 upward, all with a second argument of
    // 1.
    EXPECT_FLOAT_EQ(place_nearness(1.29, 1), 0);
    EXPECT_GT(place_nearness(1.35, 1), 0);
    EXPECT_LT(place_nearness(1.35, 1), 1);
    const struct {
        float s, t0, weight;
    } cases[] = {{0.1f, 0, 1},        {0.39f, 0.3f, 1},   {0.6f, 0, 0.5f},
                 {0.6f, 0.5f, 0.75f}, {0.8f, 0.2f, 0.2f}, {1, 0, 0}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(place_lying_weight(c.s, c.t0), c.weight) << c.s << " " << c.t0;
}

// A label lying at the limb, or on the far side, is not drawn; one turned toward the viewer is.
TEST(PlaceDrawingMath, EdgeOnAndFarSideLabelsAreNotDrawn) {
    const vector3<float> up{0, 1, 0};
    struct row {
        float angle_degrees;  // between the label's face and the line of sight
        float legibility;
    } rows[] = {{0, 1}, {55, 1}, {70, 0.21f}, {75, 0}, {89, 0}, {120, 0}, {180, 0}};
    for (const row& r : rows) {
        // 0.017453292 is π/180, degrees to radians.
        const float a = r.angle_degrees * 0.017453292f;
        const vector3<float> normal{std::sin(a), 0, std::cos(a)};
        // The label's x axis is made perpendicular to both up and the face normal, so the label
        // lies flat on the surface.
        const quaternion<float> lying = label_axes(cross(up, normal), normal);
        EXPECT_NEAR(place_legibility(lying, {0, 0, 1}), r.legibility, 0.02f) << r.angle_degrees;
    }
    // At the limb, a label that stands up toward a close viewer reads again.
    const vector3<float> limb{1, 0, 0}, to_viewer{0, 0, 1};
    const quaternion<float> standing = label_axes(cross(limb, to_viewer), to_viewer);
    // The standing label faces the viewer directly, so it reads fully even at the limb.
    EXPECT_FLOAT_EQ(place_legibility(standing, to_viewer), 1);
}

TEST(PlaceDrawingMath, LabelAxesAreARightHandedFrame) {
    const quaternion<float> q = label_axes({0, 1, 0}, {0, 0, 1});
    const vector3<float> x = q.rotate({1, 0, 0}), z = q.rotate({0, 0, 1});
    // label_axes turns the x axis onto its first argument and the z axis onto its second.
    EXPECT_NEAR(x.y, 1, 1e-6);
    EXPECT_NEAR(z.z, 1, 1e-6);
}

}  // namespace

// Asterism files, point texts and collection definitions.
#include "guides/asterisms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "core/constants.h"
#include "formats/key_groups.h"
#include "formats/locks.h"
#include "formats/paths.h"
#include "guides/asterism_commands.h"
#include "support/scene_lock_probe.h"
#include "support/scratch_directory.h"
#include "support/vector_checks.h"

namespace {

// A fixture with a single group whose members cover the accepted and the skipped asterism shapes.
// Each test reloads it after clearing the maps.
const std::string fixture = std::string(KVL_FIXTURES_DIR) + "/asterisms/two_members.json";

// Both maps are global and load_asterisms_json adds to them, so each test starts by emptying them.
void reset_maps() {
    asterism_map.clear();
    asterism_collection_map.clear();
}

TEST(SpacePoint, EquatorialTextsAndKeys) {
    const double e = ECLIPTIC_OBLIQUITY_DEG * DEG_TO_RAD;
    // EQU(ra,dec) gives a fixed point at distance 100 in ecliptic coordinates. RA 90, Dec 0 lies
    // on the equatorial y axis, which the obliquity e tilts to y = 100 cos e, z = -100 sin e.
    const kvl_space_point p = parse_space_point("EQU(90,0)");
    EXPECT_EQ(p.type, SPACE_POINT_FIXED);
    EXPECT_NEAR(p.position.x, 0, 1e-12);
    EXPECT_NEAR(p.position.y, 100 * std::cos(e), 1e-5);
    EXPECT_NEAR(p.position.z, -100 * std::sin(e), 1e-5);
    // A third number sets the distance and leaves the direction unchanged. Blanks around the
    // numbers are accepted.
    const kvl_space_point near = parse_space_point("EQU(90,0,5)");
    EXPECT_NEAR(near.position.norm(), 5, 1e-6);
    EXPECT_LT(separation_arcsec(near.position, p.position), 1e-6);
    EXPECT_NEAR(parse_space_point("EQU( 10 , 20 )").position.norm(), 100, 1e-6);

    // Too few or too many numbers, non-numbers, huge or NaN values, units and hex numbers all
    // throw std::logic_error.
    for (const char* bad : {"EQU(10)", "EQU(1,2,3,4)", "EQU(x,2)", "EQU(1e39,0)", "EQU(nan,0)",
                            "EQU(10deg,20)", "EQU(10,0x14)", "EQU(1,2,3 pc)"})
        EXPECT_THROW(parse_space_point(bad), std::logic_error) << bad;

    // Lower-case equ does not make a fixed point; the text is kept word for word as an object key.
    const kvl_space_point key = parse_space_point("equ(10,20)");
    EXPECT_EQ(key.type, SPACE_POINT_OBJECT);
    EXPECT_EQ(key.key, "equ(10,20)");
}

// The fixed points against ERFA's equatorial-to-ecliptic rotation at J2000.
TEST(SpacePoint, DirectionsMatchErfa) {
    // eraEqec06 rotates each RA and Dec to ecliptic longitude and latitude at J2000 (date
    // ERFA_DJ00 + 0), and eraS2c turns them into a unit vector. std::to_string writes six
    // decimals, so the parser gets text such as "EQU(90.000000,0.000000)". Directions must agree
    // within 0.1 arcsecond.
    for (const auto& [ra, dec] : {std::pair{90.0, 0.0}, {10.0, 20.0}, {250.0, -60.0}, {0.0, 89.0}}) {
        double ecl_lon = 0, ecl_lat = 0;
        eraEqec06(ERFA_DJ00, 0, ra * ERFA_DD2R, dec * ERFA_DD2R, &ecl_lon, &ecl_lat);
        double expected[3];
        eraS2c(ecl_lon, ecl_lat, expected);
        const std::string text = "EQU(" + std::to_string(ra) + "," + std::to_string(dec) + ")";
        EXPECT_LT(separation_arcsec(parse_space_point(text).position, to_vector(expected)), 0.1) << text;
    }
}

// According to the test name, the group's key "A" is taken from the first of its members in sorted
// order.
TEST(AsterismFile, GroupNamedByFirstSortedMember) {
    reset_maps();
    load_asterisms_json(fixture);
    ASSERT_EQ(asterism_map.size(), 1u);
    const asterism_group& group = asterism_map.at("A");
    EXPECT_EQ(group.size(), 5u);  // FIG1 to FIG5; the elements without a text key or lines are skipped
    EXPECT_FALSE(group.contains("NO_LINES"));

    // FIG1 sets every optional field: a label key, a colour key and a line width of 2.
    const asterism& fig1 = group.at("FIG1");
    ASSERT_EQ(fig1.lines.size(), 2u);
    ASSERT_EQ(fig1.lines[0].size(), 2u);  // EQU(10) and the number 5 dropped
    EXPECT_EQ(fig1.lines[0][0].key, "HIP_1");
    EXPECT_EQ(fig1.lines[0][1].type, SPACE_POINT_FIXED);
    EXPECT_EQ(fig1.label_key, "LABEL1");
    EXPECT_EQ(fig1.color_key, "Asterism");
    EXPECT_EQ(fig1.line_width, 2);

    // FIG3's only point is lower-case equ text, kept as an object key. It has no colour key, so
    // its colour stays empty, and FIG2's width falls back to 1.
    const asterism& fig3 = group.at("FIG3");
    ASSERT_EQ(fig3.lines.size(), 1u);
    ASSERT_EQ(fig3.lines[0].size(), 1u);
    EXPECT_EQ(fig3.lines[0][0].key, "equ(10,20)");
    EXPECT_EQ(fig3.color_key, "");
    EXPECT_EQ(group.at("FIG2").lines.size(), 1u);  // a line stays even when empty
    EXPECT_EQ(group.at("FIG2").line_width, 1);
}

TEST(AsterismFile, LabelPositionVariants) {
    reset_maps();
    load_asterisms_json(fixture);
    const asterism_group& group = asterism_map.at("A");
    const asterism& unit = group.at("FIG1");  // [10, 20, 3]: the third element ignored
    EXPECT_FALSE(unit.label_at_distance);
    // Three numbers give only a direction: the label sits at unit distance toward RA 10, Dec 20,
    // within 1 arcsecond.
    EXPECT_NEAR(unit.label_position.norm(), 1, 1e-6);
    const vector3<double> expected = parse_space_point("EQU(10,20,1)").position;
    EXPECT_LT(
        separation_arcsec({unit.label_position.x, unit.label_position.y, unit.label_position.z}, expected),
        1);

    const asterism& far = group.at("FIG2");  // [10, 20, 3, 1, 2]
    // Five numbers place the label in space at the third number's distance and fade it in from the
    // fourth value to the fifth.
    EXPECT_TRUE(far.label_at_distance);
    EXPECT_NEAR(far.label_position.norm(), 3, 1e-5);
    EXPECT_EQ(far.label_fade_in_from, 1);
    EXPECT_EQ(far.label_fade_in_to, 2);

    // Each rejected form leaves the label at the origin, not in space, with no fade.
    for (const char* key : {"FIG3", "FIG4", "FIG5"}) {  // too short, not an array, not a number
        const asterism& a = group.at(key);
        EXPECT_EQ(a.label_position, (vector3<float>{0, 0, 0})) << key;
        EXPECT_FALSE(a.label_at_distance) << key;
        EXPECT_EQ(a.label_fade_in_to, 0) << key;
    }
}

TEST(AsterismFile, LoadingTwiceKeepsOnePerKeyAndOddFilesLoadNothing) {
    reset_maps();
    load_asterisms_json(fixture);
    // A second load replaces members by key instead of adding new ones, so the group still has
    // five.
    load_asterisms_json(fixture);
    EXPECT_EQ(asterism_map.at("A").size(), 5u);

    scratch_directory scratch("asterism_files");
    // Each gets one line that names it.
    for (const char* text : {"[1, 2]", "{}", "{\"G\": ", "42", "\xFF\xFE junk"}) {
        // Each odd file (an array, an empty object, a cut-off object, a bare number, or bytes that
        // are not UTF-8) prints exactly one line that starts with the file's name.
        std::ofstream("odd.json") << text;
        testing::internal::CaptureStderr();
        load_asterisms_json("odd.json");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.rfind("odd.json: ", 0), 0u) << printed;
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
    // A missing file adds nothing, so "A" is still the only group.
    load_asterisms_json("missing.json");
    EXPECT_EQ(asterism_map.size(), 1u);
    // Asterisms that do not read are counted in one line naming the first.
    std::ofstream("partly.json") << R"({"B": [{"Key": "B1", "Lines": []}, {"Lines": []}, {"Key": 5}]})";
    testing::internal::CaptureStderr();
    // Of the three records, the second has no Key and the third has a number as its Key, so two
    // are dropped. Records count from 1, so the first dropped one is asterism 2.
    load_asterisms_json("partly.json");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("partly.json: 2 records dropped of 3; the first: asterism 2 of \"B\": ", 0), 0u)
        << printed;
    EXPECT_EQ(asterism_map.at("B").size(), 1u);
}

// A string with a byte that is no UTF-8 is named with its line and byte and read as no text, as a value
// of another type is: a key so leaves its asterism out, a point its line, a label key its asterism
// unlabelled, and a member's name never names the group. The rest of the file is read.
TEST(AsterismFile, AByteThatIsNoUtf8CostsOnlyTheValueThatHoldsIt) {
    reset_maps();
    scratch_directory scratch("asterism_bad_bytes");
    std::ofstream("bad.json", std::ios::binary) << "{\"\xFF\": [{\"Key\": \"K\xFF\", \"Lines\": []}],\n"
                                                   "\"G\": [{\"Key\": \"FIG\", \"LabelKey\": \"L\xFF\",\n"
                                                   "\"Lines\": [[\"HIP_1\", \"HIP_\xFF\", \"HIP_3\"]]}]}";
    testing::internal::CaptureStderr();
    load_asterisms_json("bad.json");
    const std::string printed = testing::internal::GetCapturedStderr();
    // The group whose name holds the bad byte is left out entirely, so "G" is the only group.
    ASSERT_EQ(asterism_map.size(), 1u);
    const asterism_group& group = asterism_map.at("G");
    ASSERT_EQ(group.size(), 1u);
    const asterism& fig = group.at("FIG");
    EXPECT_EQ(fig.label_key, "");
    ASSERT_EQ(fig.lines.size(), 1u);
    // The bad point is dropped from its line, which keeps HIP_1 and HIP_3.
    ASSERT_EQ(fig.lines[0].size(), 2u);
    EXPECT_EQ(fig.lines[0][1].key, "HIP_3");
    EXPECT_EQ(printed,
              "bad.json: \"\\xFF\", whose byte 0xFF at line 1, byte 3 is no UTF-8; it is read as no text\n"
              "bad.json: \"K\\xFF\", whose byte 0xFF at line 1, byte 18 is no UTF-8; it is read as no text\n"
              "bad.json: \"L\\xFF\", whose byte 0xFF at line 2, byte 36 is no UTF-8; it is read as no text\n"
              "bad.json: 1 more text like these passed over\n"
              "bad.json: 1 record dropped of 2; the first: asterism 1 of a member whose name is no UTF-8 "
              "text: its \"Key\" is no UTF-8 text\n");
}

TEST(AsterismFile, CommandStaysInsideDataDirectory) {
    reset_maps();
    scratch_directory scratch("asterism_command");
    std::filesystem::create_directories("data");
    // The fixture is copied into a data directory under the scratch directory, and the command
    // resolves its file names there.
    std::filesystem::copy_file(fixture, "data/figures.json");
    // The data directory slot is global, so it is saved here and restored at the end.
    const directory_slot saved = directories[DIR_DATA];
    set_directory(directories[DIR_DATA], "./data/");
    // A path that climbs out with .. and an absolute path both load nothing, even though the file
    // name matches.
    cmd_load_asterism_file("../data/figures.json");
    cmd_load_asterism_file("/etc/figures.json");
    EXPECT_TRUE(asterism_map.empty());
    cmd_load_asterism_file("elsewhere/figures.json");  // only the name and extension count
    // The copied fixture loads and gives group "A".
    EXPECT_EQ(asterism_map.size(), 1u);
    directories[DIR_DATA] = saved;
}

TEST(AsterismCollection, Definitions) {
    reset_maps();
    // Without a ColorKey item the definition is not stored.
    cmd_def_asterism_collection({"AstrCollectKey: C1", "AstrGroupKey: G", "KeyGroup: K"});
    EXPECT_TRUE(asterism_collection_map.empty());  // no colour: nothing stored

    // Item names match in any letter case, and FadeSpaceMode reads "maybe" as true.
    cmd_def_asterism_collection(
        {"astrcollectkey: C1", "AstrGroupKey: G", "KeyGroup: K", "ColorKey: Red", "FadeSpaceMode: maybe"});
    ASSERT_TRUE(asterism_collection_map.contains("C1"));
    EXPECT_TRUE(asterism_collection_map.at("C1").fade_space_mode);

    // An existing collection is the starting point; later items win; ":" pieces after the value drop.
    cmd_def_asterism_collection(
        {"AstrCollectKey: C1", "FadeSpaceMode: FALSE", "KeyGroup: K2:extra", "KeyGroup: K3", ": empty key"});
    // The second definition of C1 changed only FadeSpaceMode and KeyGroup, so AstrGroupKey and
    // ColorKey keep their stored values.
    const asterism_collection& c = asterism_collection_map.at("C1");
    EXPECT_EQ(c.astr_group_key, "G");
    EXPECT_EQ(c.key_group, "K3");
    EXPECT_EQ(c.color_key, "Red");
    EXPECT_FALSE(c.fade_space_mode);

    cmd_def_asterism_collection({"AstrGroupKey: G", "KeyGroup: K", "ColorKey: Red"});  // no name
    cmd_def_asterism_collection({"AstrCollectKey: C2", "ColorKey: Red"});              // too few items
    // Neither of these two definitions adds a collection, so C1 is still the only one.
    EXPECT_EQ(asterism_collection_map.size(), 1u);
}

TEST(AsterismCollection, LabelAndCollectionLookups) {
    reset_maps();
    load_asterisms_json(fixture);
    cmd_def_asterism_collection({"AstrCollectKey: C", "AstrGroupKey: A", "KeyGroup: K", "ColorKey: Red"});
    // find_asterism_label fills the label from FIG2: in_space because its label is placed at a
    // distance, and fade_far from the end of its fade range, which is 2.
    asterism_label label;
    ASSERT_TRUE(find_asterism_label("A", "FIG2", label));
    EXPECT_TRUE(label.in_space);
    EXPECT_EQ(label.fade_far, 2);
    // An unknown asterism and an unknown group both count as a miss.
    EXPECT_FALSE(find_asterism_label("A", "NOPE", label));
    EXPECT_FALSE(find_asterism_label("B", "FIG2", label));
    std::string group, key_group;
    // A found collection passes back its asterism group and its key group through the two strings.
    ASSERT_TRUE(find_asterism_collection("C", group, key_group));
    EXPECT_EQ(group, "A");
    EXPECT_EQ(key_group, "K");
    EXPECT_FALSE(find_asterism_collection("D", group, key_group));
}

// What a collection draws: the members of its key group, none while the collection or the group is
// missing.
TEST(AsterismCollection, MembersOfTheKeyGroup) {
    reset_maps();
    // Key groups are kept apart from the asterism maps, so reset_maps leaves them alone; clearing
    // K_DRAWN here and at the end keeps it from leaking into other tests.
    clear_key_group("K_DRAWN");
    cmd_def_asterism_collection(
        {"AstrCollectKey: C", "AstrGroupKey: A", "KeyGroup: K_DRAWN", "ColorKey: Red"});
    // While K_DRAWN is still empty, the lookup returns neither the collection nor its members,
    // even though C is defined.
    const collection_members no_group = find_collection_members("C");
    EXPECT_EQ(no_group.collection, nullptr);
    EXPECT_EQ(no_group.members, nullptr);

    key_group_add("K_DRAWN", "FIG1");
    key_group_add("K_DRAWN", "FIG2");
    // Once the key group has members, both pointers are set: one to the collection, with its group
    // key, and one to the two added keys.
    const collection_members found = find_collection_members("C");
    ASSERT_NE(found.collection, nullptr);
    EXPECT_EQ(found.collection->astr_group_key, "A");
    ASSERT_NE(found.members, nullptr);
    EXPECT_EQ(*found.members, (key_group{"FIG1", "FIG2"}));

    const collection_members no_collection = find_collection_members("D");
    EXPECT_EQ(no_collection.collection, nullptr);
    EXPECT_EQ(no_collection.members, nullptr);
    clear_key_group("K_DRAWN");
}

// Commands run on the timer and listener threads while the views draw the maps.
TEST(AsterismCollection, ChangesWaitForTheSceneLock) {
    reset_maps();
    // probe_scene_lock reports whether the condition was seen while the scene lock was held and
    // after it was released. The loaded maps must appear only after the release.
    const lock_probe_result loaded =
        probe_scene_lock([] { load_asterisms_json(fixture); }, [] { return !asterism_map.empty(); });
    EXPECT_FALSE(loaded.seen_while_held);
    EXPECT_TRUE(loaded.seen_after_release);
    // Defining a collection has to wait for the lock in the same way.
    const lock_probe_result defined = probe_scene_lock(
        [] {
            cmd_def_asterism_collection(
                {"AstrCollectKey: C", "AstrGroupKey: A", "KeyGroup: K", "ColorKey: R"});
        },
        [] { return !asterism_collection_map.empty(); });
    EXPECT_FALSE(defined.seen_while_held);
    EXPECT_TRUE(defined.seen_after_release);
}

}  // namespace

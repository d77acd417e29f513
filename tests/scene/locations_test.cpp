// Landing sites: the location file's cases as one table, the list that a program's files build, and
// the current site with its UI strings, time zone, menu item and skylines.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/current_time.h"
#include "formats/settings.h"
#include "gfx/ui_strings.h"
#include "scene/camera_bodies.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "support/location_fixtures.h"

namespace {

// Collects the keys in the order the reader returned them, so one comparison checks both which
// sites were kept and their order.
std::vector<std::string> keys_of(const std::vector<parsed_location>& sites) {
    std::vector<std::string> keys;
    for (const parsed_location& p : sites) keys.push_back(p.key);
    return keys;
}

// Reads the program's current list by index, from 0 up to location_count(), so it shows the order
// the loaded files built.
std::vector<std::string> listed_keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < location_count(); ++i) keys.push_back(location_key_at(i));
    return keys;
}

// Each row is parsed with its own language id, and its key list must match exactly; the row's
// extra check runs only when the sizes agree, so its fixed indices such as s[1] never reach past
// the end.
TEST(LocationFile, ReaderCases) {
    using check = void (*)(const std::vector<parsed_location>&);
    // why tags failures, json is the whole file text, lang_id picks the label, keys are the sites
    // expected in order, and more is an optional deeper check where nullptr skips it.
    const struct row {
        const char* why;
        const char* json;
        const char* lang_id;
        std::vector<std::string> keys;
        check more;
    } rows[] = {
        {"an object without Pos is skipped",
         R"({"A": [{"Key": "P", "Pos": [1, 2]}, {"Key": "Q"},
            {"Key": "R", "Pos": [3, 4]}]})",
         "en",
         {"P", "R"},
         [](const std::vector<parsed_location>& s) {
             // s[1] is R, because Q has no Pos and is dropped; the first Pos number is the
             // longitude and the second the latitude.
             EXPECT_EQ(s[1].site.longitude, 3);
             EXPECT_EQ(s[1].site.latitude, 4);
             // The label key is "LOCATION_LABEL_" followed by the site's Key.
             EXPECT_EQ(s[1].site.label_key, "LOCATION_LABEL_R");
         }},
        {"Key and Pos must be a string and two numbers",
         R"({"A": [{"Key": "P", "Pos": [1]}, {"Key": "Q", "Pos": [1, "2"]}, {"Key": 7, "Pos": [1, 2]},
            {"Key": "R", "Pos": "1, 2"}, {"Key": "S", "Pos": [1e300, 2]}, 5, "T"]})",
         "en",
         {},
         nullptr},
        {"members and objects in file order",
         R"({"B": [{"Key": "B1", "Pos": [0, 0]}], "C": "not a list",
            "A": [{"Key": "A1", "Pos": [0, 0]}, {"Key": "A2", "Pos": [0, 0]}]})",
         "en",
         {"B1", "A1", "A2"},
         nullptr},
        {"optional members of the wrong type keep their defaults",
         R"({"A": [{"Key": "P", "Pos": [1, 2], "EllipsoidalHeight": "x", "TimeDelta": "9", "Labels": "en:P",
            "SkylineDay": [5], "SkylineNight": ["n.png", "high"], "SkylineAreaRadius": [1]}]})",
         "en",
         {"P"},
         [](const std::vector<parsed_location>& s) {
             // Every optional member here has the wrong JSON type, so each field must equal its
             // default.
             const location& l = s[0].site;
             EXPECT_EQ(l.ellipsoidal_height, 0);
             EXPECT_FALSE(l.has_time_delta);
             // Labels is a string, not a list, so no language matches and the text falls back to
             // "Undefined".
             EXPECT_EQ(s[0].label_text, "Undefined");
             EXPECT_EQ(l.day_skyline, "");
             EXPECT_EQ(l.night_skyline, "");
             // The night skyline's height "high" is no number, so the whole skyline is dropped;
             // its name stays empty and its height keeps the default 10.
             EXPECT_EQ(l.night_skyline_height, 10);
             EXPECT_EQ(l.night_skyline_azimuth, 0);
             // An array is no number, so the radius stays 0.
             EXPECT_EQ(l.skyline_area_radius, 0);
         }},
        {"a skyline with only its name; the area radius in Earth radii",
         R"({"A": [{"Key": "P", "Pos": [1, 2], "TimeDelta": -3.5, "SkylineDay": ["day.png"],
            "SkylineNight": ["night.png", 12, 30], "SkylineAreaRadius": 63.781}]})",
         "en",
         {"P"},
         [](const std::vector<parsed_location>& s) {
             // A fractional, negative TimeDelta is accepted and marks the zone as given.
             const location& l = s[0].site;
             EXPECT_TRUE(l.has_time_delta);
             EXPECT_EQ(l.time_delta, -3.5f);
             EXPECT_EQ(l.day_skyline, "day.png");
             // A skyline given only its file name takes height 10 and azimuth 0.
             EXPECT_EQ(l.day_skyline_height, 10);
             EXPECT_EQ(l.day_skyline_azimuth, 0);
             EXPECT_EQ(l.night_skyline, "night.png");
             EXPECT_EQ(l.night_skyline_height, 12);
             EXPECT_EQ(l.night_skyline_azimuth, 30);
             // 63.781 km divided by an Earth radius of 6378.1 km gives 0.01.
             EXPECT_NEAR(l.skyline_area_radius, 0.01, 1e-7);
         }},
        {"an empty object holds no site", "{}", "en", {}, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.why);
        // A well-formed top-level object yields a value even when no site survives; only text that
        // does not parse as such an object yields none.
        const auto sites = parse_locations(r.json, r.lang_id);
        ASSERT_TRUE(sites.has_value());
        EXPECT_EQ(keys_of(*sites), r.keys);
        // The size check guards the row's indexed checks against a parse that kept fewer sites
        // than listed.
        if (r.more && sites->size() == r.keys.size()) r.more(*sites);
    }
    // An unclosed object, a top-level array, empty text and non-JSON text all give no value at
    // all, rather than an empty list.
    for (const char* bad : {R"({"A": [{"Key": "P", "Pos": [1, 2]})", "[]", "", "Key: P"})
        EXPECT_FALSE(parse_locations(bad, "en").has_value()) << bad;
}

// Each bad value stands in a file between two good sites and is named: a bad key or position leaves
// its site out, a bad optional member is read as if absent and its site kept.
TEST(LocationFile, ABadValueIsNamedAndItsSiteLeftOutOrReadWithoutIt) {
    // site is the middle object's text, named is the message before its closing clause, and kept
    // says whether "N" stays in the list.
    const struct row {
        const char* site;
        const char* named;
        bool kept;
    } rows[] = {
        {R"({"Key": "N", "Pos": [139.767, 35.681], "TimeDelta": "9"})",
         R"(the site "N": "TimeDelta" "9" is not a number; a time zone in hours east of UT from -14 to 14)",
         true},
        {R"({"Key": "MAUNA_KEA", "Pos": ["-155.468", 19.826]})",
         R"(the site "MAUNA_KEA": "Pos" longitude "-155.468" is not a number; a longitude in degrees from -360 to 360)",
         false},
        {R"({"Key": "N", "Pos": [0, 95]})",
         R"(the site "N": "Pos" latitude 95 is out of range; a latitude in degrees from -90 to 90)", false},
        {R"({"Key": "N", "Pos": [1e400, 0]})",
         R"(the site "N": "Pos" longitude 1e400 is out of range; a longitude in degrees from -360 to 360)",
         false},
        {R"({"Key": "N", "Pos": [0, 0], "EllipsoidalHeight": "2669m"})",
         R"(the site "N": "EllipsoidalHeight" "2669m" is not a number; a height in metres that is finite)",
         true},
        {R"({"Key": "N", "Pos": [0, 0], "EllipsoidalHeight": -1e400})",
         R"(the site "N": "EllipsoidalHeight" -1e400 is out of range; a height in metres that is finite)",
         true},
        {R"({"Key": "N", "Pos": [0, 0], "EllipsoidalHeight": 1e39})",
         R"(the site "N": "EllipsoidalHeight" 1e+39 is out of range; a height in metres that is finite)",
         true},
        {R"({"Key": "N", "Pos": [0, 0], "TimeDelta": 15})",
         R"(the site "N": "TimeDelta" 15 is out of range; a time zone in hours east of UT from -14 to 14)",
         true},
        {R"({"Key": "N", "Pos": [0, 0], "TimeDelta": null})",
         R"(the site "N": "TimeDelta" null is not a number; a time zone in hours east of UT from -14 to 14)",
         true},
        {R"({"Key": "N", "Pos": [0, 0], "SkylineDay": ["d.png", 0]})",
         R"(the site "N": "SkylineDay" height 0 is out of range; an angular height in degrees above 0 and at most 90)",
         true},
        {R"({"Key": "N", "Pos": [0, 0], "SkylineNight": ["n.png", 10, "x"]})",
         R"(the site "N": "SkylineNight" azimuth "x" is not a number; an azimuth in degrees that is finite)",
         true},
        {R"({"Key": "N", "Pos": [0, 0], "SkylineDay": "d.png"})",
         R"(the site "N": "SkylineDay" "d.png" is no skyline; [file name, height, azimuth])", true},
        {R"({"Key": "N", "Pos": [0, 0], "SkylineAreaRadius": -1})",
         R"(the site "N": "SkylineAreaRadius" -1 is out of range; a radius in kilometres of at least 0)",
         true},
        {R"({"Key": "N", "Pos": [0, 0], "Labels": ["en:N", 3]})",
         R"(the site "N": "Labels" ["en:N",3] is no list of texts; ["LANG_ID:text", ...])", true},
        {R"({"Key": "N", "Pos": "0, 0"})",
         R"(the site "N": "Pos" "0, 0" is no position; [longitude, latitude])", false},
        {R"({"Key": "N"})", R"(the site "N": no "Pos"; [longitude, latitude])", false},
        {R"({"Key": 1e400, "Pos": [0, 0]})",
         R"(site 2 of "G": no "Key" text; a site {"Key": text, "Pos": [longitude, latitude], ...})", false},
        {R"(5)", R"(site 2 of "G": 5 is no site; a site {"Key": text, "Pos": [longitude, latitude], ...})",
         false},
    };
    // The bad site sits second in group "G" between two good ones, which is why some messages read
    // "site 2 of \"G\"", and it shows the neighbours are untouched.
    const std::string good = R"({"Key": "A", "Pos": [1, 2]})", other = R"({"Key": "B", "Pos": [3, 4]})";
    for (const row& r : rows) {
        SCOPED_TRACE(r.site);
        std::vector<std::string> named;
        // The third argument collects one message per problem in place of printing it.
        const auto sites =
            parse_locations(R"({"G": [)" + good + ", " + r.site + ", " + other + "]}", "en", &named);
        ASSERT_TRUE(sites.has_value());
        const std::vector<std::string> kept{"A", "N", "B"}, left_out{"A", "B"};
        EXPECT_EQ(keys_of(*sites), r.kept ? kept : left_out);
        // Each row holds exactly one bad value, so exactly one message is expected.
        ASSERT_EQ(named.size(), 1u);
        // Every message is the complaint, then " was expected; ", then what became of the site.
        EXPECT_EQ(named[0], std::string(r.named) + " was expected; " +
                                (r.kept ? "the site is read without it" : "the site is left out"));
    }
}

// A byte that is no UTF-8 is named with its line and its byte in the line, and costs only what holds
// it: an optional value (a skyline's file name) is read as absent, a site's key or name leaves the
// site out, a member's name leaves the member unread, a group's name leaves the group out.
TEST(LocationFile, AByteThatIsNoUtf8IsNamedAndOnlyWhatHoldsItIsLost) {
    // Opened in binary so the 0xFF bytes reach the reader unchanged.
    std::ifstream in(location_fixtures + "sites_bad_bytes.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> named;
    const auto sites = parse_locations(text, "en", &named);
    ASSERT_TRUE(sites.has_value());
    // GREENWICH and MAUNA_KEA are lost by their label and key, and every site of the group whose
    // name held the bad byte is lost with it.
    EXPECT_EQ(keys_of(*sites), (std::vector<std::string>{"TOKYO", "PARANAL", "ROUND"}));
    // what names the text holding the byte, line and byte locate it in the file, and then is the
    // consequence that ends the message.
    const struct {
        const char* what;
        int line, byte;
        const char* then;
    } bad_bytes[] = {
        {R"(the site "TOKYO": "SkylineDay" file name "sky\xFFline.png")", 4, 25,
         "the site is read without it"},
        {R"(the site "GREENWICH": "Labels" text "en:Green\xFFwich")", 5, 73, "the site is left out"},
        {R"(site 3 of "Sites": "Key" "MAUNA\xFFKEA")", 6, 19, "the site is left out"},
        {R"(the site "PARANAL": the member name "Sky\xFFlineNight")", 7, 55, "the member is not read"},
        {R"(the group name "South\xFFern")", 9, 9, "its sites are left out"},
    };
    // The messages are expected in file order, one per bad byte.
    std::vector<std::string> expected;
    for (const auto& b : bad_bytes)
        expected.push_back(std::string(b.what) + ", whose byte 0xFF at line " + std::to_string(b.line) +
                           ", byte " + std::to_string(b.byte) + " is no UTF-8; " + b.then);
    EXPECT_EQ(named, expected);
    // The indexed checks below only make sense when exactly the three expected sites survived.
    if (sites->size() != 3) return;
    const location& tokyo = (*sites)[0].site;
    // Only Tokyo's day skyline lost its name, so its height is back to the default 10 while the
    // night skyline is read in full.
    EXPECT_EQ(tokyo.day_skyline, "");
    EXPECT_EQ(tokyo.day_skyline_height, 10);
    EXPECT_EQ(tokyo.night_skyline, "night.png");
    EXPECT_EQ(tokyo.night_skyline_height, 30);
    EXPECT_EQ((*sites)[0].label_text, "Tokyo");
    // PARANAL's night skyline member name held the bad byte, so the member was never read and its
    // name stays empty.
    EXPECT_EQ((*sites)[1].site.night_skyline, "");
    // Valid multibyte UTF-8 in a label passes through unchanged.
    EXPECT_EQ((*sites)[2].label_text, "R\xC3\xA9union");
}

// A name given twice is named with its line: a member given again (a copied "Key" among them) and a
// group given again are not read, the first standing, and a site with the key of a site before it
// is left out, so that neither a menu item nor a key is lost to a copy without a word.
TEST(LocationFile, ANameGivenAgainIsNamedWithItsLineAndTheFirstStands) {
    const std::string text = R"({
  "G": [
    {"Key": "A", "Pos": [1, 2],
     "Key": "B", "Pos": [3, 4]},
    {"Key": "C", "Pos": [5, 6], "Labels": ["en:First"]},
    {"Key": "C", "Pos": [7, 8], "Labels": ["en:Copy"]},
    {"Pos": [0, 0], "Pos": [1, 1]}
  ],
  "H": [{"Key": "D", "Pos": [9, 9]}],
  "G": [{"Key": "E", "Pos": [0, 0]}]
})";
    std::vector<std::string> named;
    const auto sites = parse_locations(text, "en", &named);
    ASSERT_TRUE(sites.has_value());
    // A and C keep their first readings, D comes from H, and E is lost with the repeated group G.
    EXPECT_EQ(keys_of(*sites), (std::vector<std::string>{"A", "C", "D"}));
    const std::string no_key = R"(no "Key" text; a site {"Key": text, "Pos": [longitude, latitude], ...})";
    // The repeated group's message comes first, and the messages for the sites inside the first G
    // follow in file order.
    EXPECT_EQ(named, (std::vector<std::string>{
                         R"(the group name "G" at line 10 is given again; its sites are left out)",
                         R"(the site "A": the member "Key" at line 4 is given again; the first is read)",
                         R"(the site "A": the member "Pos" at line 4 is given again; the first is read)",
                         R"(the site "C" at line 6 has the key of the site at line 5; the site is left out)",
                         R"(site 4 of "G": the member "Pos" at line 7 is given again; the first is read)",
                         R"(site 4 of "G": )" + no_key + " was expected; the site is left out",
                     }));
    if (sites->size() != 3) return;
    EXPECT_EQ((*sites)[0].site.longitude, 1);
    EXPECT_EQ((*sites)[1].site.longitude, 5);
    EXPECT_EQ((*sites)[1].label_text, "First");
    // line is the file line where the site's object starts.
    EXPECT_EQ((*sites)[1].line, 5);
}

TEST(LocationFile, NumbersAsJsonWritesThemAreRead) {
    std::vector<std::string> left_out;
    // Spaces around numbers, 10.0, an upper-case E, -0.0, an underflowing -1e-400 and 63781e-3
    // (63.781 km) are all valid JSON numbers the reader must take.
    const auto sites = parse_locations(R"({"G": [{"Key": "P", "Pos": [ 1e1 , 10.0], "EllipsoidalHeight": 1E3,
        "TimeDelta": -0.0, "SkylineDay": ["d.png", 9e0, -1e-400], "SkylineAreaRadius": 63781e-3}],
        "Note": "not a list"})",
                                       "en", &left_out);
    ASSERT_TRUE(sites && sites->size() == 1);
    const location& l = (*sites)[0].site;
    EXPECT_EQ(l.longitude, 10);
    EXPECT_EQ(l.latitude, 10);
    EXPECT_EQ(l.ellipsoidal_height, 1000);
    EXPECT_TRUE(l.has_time_delta);
    // -0.0 equals 0, and a zero zone still counts as given.
    EXPECT_EQ(l.time_delta, 0);
    EXPECT_EQ(l.day_skyline_height, 9);
    EXPECT_EQ(l.day_skyline_azimuth, 0);  // too small for a double: 0
    EXPECT_NEAR(l.skyline_area_radius, 0.01, 1e-7);
    // A top-level member that is not a list is named and passed over; it does not stop the other
    // groups being read.
    EXPECT_EQ(left_out, (std::vector<std::string>{
                            R"("Note" "not a list" is no list of sites; [{site}, ...] was expected)"}));
    // A number beyond a double inside a text, a key or another site is not one to name.
    left_out.clear();
    // 1e400 appears here only as a group name, a key and label text, none of them a number, so
    // nothing is named; the escaped quote arrives in the label as a plain quote.
    EXPECT_EQ(
        parse_locations(R"({"1e400": [{"Key": "1e400", "Pos": [0, 0], "Labels": ["en:1e400 \" 1e400"]}]})",
                        "en", &left_out)
            ->at(0)
            .label_text,
        "1e400 \" 1e400");
    EXPECT_TRUE(left_out.empty());
}

TEST(LocationFile, LabelByLanguageElseTheTextWithoutColonElseUndefined) {
    // The text for the program's language wins; otherwise the last text without a colon is used;
    // otherwise "Undefined". A text with a second colon is not taken as a label for its language,
    // and spaces and tabs around the id and the text are trimmed.
    const struct row {
        const char* labels;
        const char* lang_id;
        const char* text;
    } rows[] = {
        {R"(["en:Harbour", "Plain", "ja:港"])", "ja", "港"},
        {R"(["en:Harbour", "Plain", "ja:港"])", "en", "Harbour"},
        {R"(["en:Harbour", "Plain", "ja:港"])", "fr", "Plain"},
        {R"(["One", "fr:Un", "Two"])", "de", "Two"},
        {R"(["en:Bay:East", "Plain"])", "en", "Plain"},
        {R"([" en :  Bay \t", 3])", "en", "Undefined"},  // no list of texts: as if absent
        {R"([" en :  Bay \t"])", "en", "Bay"},
        {R"(["fr:Baie"])", "en", "Undefined"},
        {"[]", "en", "Undefined"},
    };
    for (const row& r : rows) {
        // Each row's Labels is spliced into one site, so only the label resolution varies.
        const std::string json =
            std::string(R"({"A": [{"Key": "P", "Pos": [1, 2], "Labels": )") + r.labels + "}]}";
        const auto sites = parse_locations(json, r.lang_id);
        ASSERT_TRUE(sites && sites->size() == 1) << json;
        EXPECT_EQ((*sites)[0].label_text, r.text) << r.labels << " in " << r.lang_id;
    }
}

using LandingSites = landing_sites_fixture;

// The fixture's files have already been loaded, and their sites add up in load order.
TEST_F(LandingSites, AProgramsFilesAddUpAndTheNextProgramStartsAfresh) {
    EXPECT_EQ(listed_keys(), (std::vector<std::string>{"HARBOUR", "CAPE", "SUMMIT"}));
    EXPECT_EQ(ui_text("LOCATION_LABEL_HARBOUR"), "Harbour");
    EXPECT_EQ(ui_text("LOCATION_LABEL_CAPE"), "Cape");
    EXPECT_EQ(location_at(1).ellipsoidal_height, 0);  // "high" is no number

    // Files that do not read keep the list; the first that reads replaces it.
    start_location_files();
    // A file that does not parse and one that does not exist both leave the three sites of the
    // previous program in place.
    load_location_file(location_fixtures + "sites_broken.json", "en");
    load_location_file(location_fixtures + "no_such_file.json", "en");
    EXPECT_EQ(location_count(), 3);
    // The first file that reads replaces the whole list; under "ja" SUMMIT's label key now holds
    // the fallback text.
    load_location_file(location_fixtures + "sites_b.json", "ja");
    EXPECT_EQ(listed_keys(), std::vector<std::string>{"SUMMIT"});
    EXPECT_EQ(ui_text("LOCATION_LABEL_SUMMIT"), "Undefined");

    // A file holding only {} gives the built-in site.
    start_location_files();
    load_location_file(location_fixtures + "sites_empty.json", "en");
    // With no site in the file, the one built-in site is listed, with the coordinates and zone 9
    // checked below.
    EXPECT_EQ(listed_keys(), std::vector<std::string>{"Kovalu"});
    const location tokyo = location_at(0);
    EXPECT_NEAR(tokyo.latitude, 35.681, 1e-4);
    EXPECT_NEAR(tokyo.longitude, 139.767, 1e-4);
    EXPECT_EQ(tokyo.time_delta, 9);
    EXPECT_TRUE(tokyo.has_time_delta);
}

TEST_F(LandingSites, AFileNamesWhatItCannotUseAndKeepsTheRest) {
    start_location_files();
    testing::internal::CaptureStderr();
    // This file has five problems: three are printed in full and the other two are counted in the
    // closing line.
    load_location_file(location_fixtures + "sites_bad_values.json", "en");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(listed_keys(), (std::vector<std::string>{"TOKYO", "GREENWICH", "PARANAL", "SYDNEY", "ROUND"}));
    // TOKYO's TimeDelta "9" was dropped, so the site carries no zone of its own.
    EXPECT_FALSE(location_at(0).has_time_delta);  // the zone shown stays as it was
    EXPECT_EQ(location_at(3).ellipsoidal_height, 0);
    EXPECT_TRUE(location_at(3).has_time_delta);
    // Each printed line starts with the file's path and ": ".
    const std::string file = location_fixtures + "sites_bad_values.json: ";
    EXPECT_EQ(said,
              file +
                  R"(the site "TOKYO": "TimeDelta" "9" is not a number; a time zone in hours east of UT )" +
                  "from -14 to 14 was expected; the site is read without it\n" + file +
                  R"(the site "MAUNA_KEA": "Pos" longitude "-155.468" is not a number; a longitude in )" +
                  "degrees from -360 to 360 was expected; the site is left out\n" + file +
                  R"(the site "NORTH": "Pos" latitude 95 is out of range; a latitude in degrees from -90 )" +
                  "to 90 was expected; the site is left out\n" + file +
                  "2 more sites or values like these passed over\n");
}

// Across a program's files too, the first to give a key keeps it with its name.
TEST_F(LandingSites, ASiteWithTheKeyOfAnEarlierFilesSiteIsNamedAndLeftOut) {
    testing::internal::CaptureStderr();
    // The list from the fixture's files is kept, and this file is added to it, not made to replace
    // it.
    load_location_file(location_fixtures + "sites_copy.json", "en");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              location_fixtures +
                  "sites_copy.json: the site \"HARBOUR\" at line 2 has the key of a site of an earlier "
                  "location file; the site is left out\n");
    // HARBOUR from the earlier file keeps its place and BAY is appended after the existing sites.
    EXPECT_EQ(listed_keys(), (std::vector<std::string>{"HARBOUR", "CAPE", "SUMMIT", "BAY"}));
    EXPECT_EQ(ui_text("LOCATION_LABEL_HARBOUR"), "Harbour");
    // The longitude is the earlier file's HARBOUR, not the copy's.
    EXPECT_NEAR(location_at(0).longitude, 139.77, 1e-4);
}

TEST_F(LandingSites, AFileWithAByteThatIsNoUtf8KeepsTheSitesItDoesNotTouch) {
    start_location_files();
    testing::internal::CaptureStderr();
    load_location_file(location_fixtures + "sites_bad_bytes.json", "en");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(listed_keys(), (std::vector<std::string>{"TOKYO", "PARANAL", "ROUND"}));
    const std::string file = location_fixtures + "sites_bad_bytes.json: ";
    // find returning 0 means Tokyo's message is the first line printed; the summary line only has
    // to appear somewhere after it.
    EXPECT_EQ(said.find(file +
                        R"(the site "TOKYO": "SkylineDay" file name "sky\xFFline.png", whose byte 0xFF )"
                        "at line 4, byte 25 is no UTF-8; the site is read without it\n"),
              0u)
        << said;
    EXPECT_NE(said.find(file + "2 more sites or values like these passed over\n"), std::string::npos) << said;
}

TEST_F(LandingSites, ASiteComesWithItsNamesAndZone) {
    // A known format and a zone of 3 are set first, so the changes made by selecting the site
    // show.
    set_ui_text("MENU_LANDING_POS_NAME_FMT", "Land at %s");
    set_time_zone(3);
    // Making a site current returns its label.
    EXPECT_EQ(make_landing_site_current("HARBOUR"), "Harbour");
    EXPECT_EQ(current_landing_site_key(), "HARBOUR");
    EXPECT_EQ(current_landing_site_label(), "Harbour");
    // HARBOUR's TimeDelta replaces the zone that was set before it.
    EXPECT_EQ(time_zone(), 9);
    EXPECT_EQ(ui_text("LANDING_POS_NAME"), "Harbour");
    // The format's %s receives the label.
    EXPECT_EQ(ui_text("MENU_CMD_LANDING_INIT"), "Land at Harbour");
    // Right after selection, the current location and the saved site record agree.
    EXPECT_EQ(current_location().longitude, landing_site_record().longitude);

    make_landing_site_current("CAPE");  // no TimeDelta: the zone stays
    EXPECT_EQ(time_zone(), 9);
    EXPECT_EQ(ui_text("LANDING_POS_NAME"), "Cape");
}

TEST_F(LandingSites, NamesFromDataAreNeverFormats) {
    const struct row {
        // Each row takes a format and a label; shown is the expected menu text.
        const char* format;  // nullptr: no such UI string
        const char* label;
        const char* shown;
    } rows[] = {
        {"Land at %s", "%s%s%n", "Land at %s%s%n"},
        {"%s%s%n", "Harbour", "%s%s%n"},
        {"%n at %s", "Harbour", "%n at %s"},
        {"100%% %s", "Harbour", "100% Harbour"},
        {nullptr, "Harbour", "MENU_LANDING_POS_NAME_FMT"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.format ? r.format : "(none)");
        // Clearing first makes the missing-format row truly missing, with no leftover from an
        // earlier row.
        clear_ui_strings();
        if (r.format) set_ui_text("MENU_LANDING_POS_NAME_FMT", r.format);
        set_ui_text("LOCATION_LABEL_HARBOUR", r.label);
        make_landing_site_current("HARBOUR");
        EXPECT_EQ(ui_text("MENU_CMD_LANDING_INIT"), r.shown);
        // The plain site name is always the label as given, whatever the format.
        EXPECT_EQ(ui_text("LANDING_POS_NAME"), r.label);
    }
}

TEST_F(LandingSites, AnUnknownSiteThrowsBeforeAnythingChanges) {
    make_landing_site_current("HARBOUR");
    set_time_zone(1);
    // An unknown key throws std::out_of_range, and the checks below show the current site and zone
    // are unchanged.
    EXPECT_THROW(make_landing_site_current("MOON_BASE"), std::out_of_range);
    EXPECT_EQ(current_landing_site_key(), "HARBOUR");
    EXPECT_EQ(time_zone(), 1);
}

TEST_F(LandingSites, MovingTheLocationKeepsTheSiteAndReachesCameraAndStateFile) {
    make_landing_site_current("HARBOUR");
    // Moving changes the current location only; the record of the chosen site keeps HARBOUR's
    // longitude.
    move_location_to(10.5f, -20.25f);
    EXPECT_NEAR(landing_site_record().longitude, 139.77, 1e-4);

    double lon, lat, height;
    // The camera body receives the moved position, while the height of 40 is not changed by the
    // move.
    body_landing_site(lon, lat, height);
    EXPECT_EQ(lon, 10.5);
    EXPECT_EQ(lat, -20.25);
    EXPECT_EQ(height, 40);

    std::string key;
    vector2<double> site, current;
    // Returns true while the current site exists, filling its key, its recorded position and the
    // moved position.
    ASSERT_TRUE(landing_site_to_save(key, site, current));
    EXPECT_EQ(key, "HARBOUR");
    EXPECT_NEAR(site.x, 139.77, 1e-4);
    EXPECT_EQ(current.x, 10.5);
    EXPECT_EQ(current.y, -20.25);

    // The next program's list lacks the site: the state file names none rather than one that fails.
    start_location_files();
    load_location_file(location_fixtures + "sites_b.json", "en");
    // Once the new list lacks HARBOUR, nothing is offered to save.
    EXPECT_FALSE(landing_site_to_save(key, site, current));
}

}  // namespace

/*
 * Tests the shared table of named colours: hex parsing, the 51 defaults, updates by command,
 * whether outside changes are honoured, and replacement by a received table. A last test checks
 * that a replacement made under the scene lock is never seen half done. Each test starts from the
 * defaults that SetUp reloads. Labels hold an index into this table, which a replacement resolves
 * again.
 */
#include "formats/color_table.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "formats/locks.h"
#include "formats/settings.h"
#include "formats/settings_file.h"
#include "gfx/label.h"
#include "scene/label_objects.h"

namespace {

// The table as the settings leave it without a [Color] section: the 51 defaults at 0..50.
class ColorTable : public testing::Test {
  protected:
    // sync_colors is switched on before the reload. The table is cleared and then refilled from an
    // empty profile, so only the defaults remain.
    void SetUp() override {
        global_settings.network.sync_colors = true;
        clear_color_table();
        read_ini_colors(profile_file{});
    }
    // One test turns sync_colors off; this puts it back for later tests.
    void TearDown() override { global_settings.network.sync_colors = true; }
};

// A colour is # followed by six or eight hex digits, the last pair being alpha, with alpha 1 when
// it is absent. Each pair goes through stoi, which reads a sign and stops at the first non-digit.
TEST(ParseColorValue, Table) {
    struct Case {
        const char* text;
        RGBAf expected;
    } cases[] = {
        {"#FF8000", {1, 128 / 255.0f, 0, 1}},
        {"#ff8000", {1, 128 / 255.0f, 0, 1}},
        {"#00B39AE6", {0, 179 / 255.0f, 154 / 255.0f, 230 / 255.0f}},
        {"#1G0000", {1 / 255.0f, 0, 0, 1}},   // the C conversion stops at the first non-digit
        {"#-10000", {-1 / 255.0f, 0, 0, 1}},  // and accepts a sign
    };
    for (const Case& c : cases) EXPECT_EQ(parse_color_value(c.text), c.expected) << c.text;

    // The wrong length or a missing # is refused. A pair with no digit at all fails inside stoi,
    // whose message passes through.
    for (const char* rejected : {"#FFF", "FF8000", "#FF80000", "", "#", "#FF8000000"})
        EXPECT_THROW(parse_color_value(rejected), std::invalid_argument) << rejected;
    try {
        parse_color_value("#GG0000");
        ADD_FAILURE() << "#GG0000 was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "invalid stoi argument");
    }
}

// Defaults sit at their list positions, and lookup matches case exactly, so orbitplanet throws.
TEST_F(ColorTable, DefaultsHoldTheFirst51Indices) {
    ASSERT_EQ(named_colors.colors.size(), 51u);
    for (size_t i = 0; i < default_color_list.size(); ++i)
        EXPECT_EQ(get_color_index(default_color_list[i].key), int(i)) << default_color_list[i].key;
    EXPECT_EQ(color_at(get_color_index("GridCelestial")),
              (RGBAf{0x80 / 255.0f, 0x66 / 255.0f, 0x66 / 255.0f, 0xCD / 255.0f}));
    EXPECT_THROW(get_color_index("orbitplanet"), std::invalid_argument);
}

TEST_F(ColorTable, SetColorsKeepsIndicesAndAppendsNewKeys) {
    const int orbit = get_color_index("OrbitPlanet");
    // Spaces around key and value are trimmed, existing keys keep their index, and a new key goes
    // at the end (51). Entries with a bad value or no colon are skipped without stopping the rest.
    cmd_set_colors(
        {"OrbitPlanet:#FF0000", " NewKey : #00FF0080 ", "MenuText:#XYZ", "NoColon", "Blackout:#0000FF"});
    EXPECT_EQ(get_color_index("OrbitPlanet"), orbit);
    EXPECT_EQ(color_at(orbit), (RGBAf{1, 0, 0, 1}));
    EXPECT_EQ(get_color_index("NewKey"), 51);
    EXPECT_EQ(color_at(51), (RGBAf{0, 1, 0, 128 / 255.0f}));
    EXPECT_EQ(color_at(get_color_index("MenuText")), parse_color_value("#A59FA5"));
    EXPECT_EQ(color_at(get_color_index("Blackout")), (RGBAf{0, 0, 1, 1}));
    EXPECT_EQ(named_colors.colors.size(), 52u);
}

TEST_F(ColorTable, OutsideChangesWaitForSyncColors) {
    const int label = add_label("Mars", 0, "Blackout", 1, 1, 1, 0, false);
    const int blackout = labels[size_t(label)].color_index;
    // With sync_colors off, both the command and the received table are ignored: the default
    // stays, the size stays 51 and the label's index is unchanged.
    global_settings.network.sync_colors = false;
    cmd_set_colors({"OrbitPlanet:#FF0000"});
    apply_color_list({{"Only", {1, 1, 1, 1}}});
    EXPECT_EQ(color_at(get_color_index("OrbitPlanet")), parse_color_value("#4682B4"));
    EXPECT_EQ(named_colors.colors.size(), 51u);
    EXPECT_EQ(labels[size_t(label)].color_index, blackout);
}

// A received table replaces ours in its own order; labels then resolve again, and a key the new
// table lacks still gets a valid index.
TEST_F(ColorTable, ReceivedTableReplacesTheTable) {
    const int label = add_label("Mars", 0, "MenuText", 1, 1, 1, 0, false);
    // The new table holds two keys in its own order, and the label that named MenuText is resolved
    // again to index 1.
    apply_color_list({{"Blackout", {0, 0, 0, 1}}, {"MenuText", {1, 1, 1, 1}}});
    EXPECT_EQ(named_colors.colors.size(), 2u);
    EXPECT_EQ(get_color_index("MenuText"), 1);
    EXPECT_EQ(labels[size_t(label)].color_index, 1);

    // resolve_color_index gives a key the table lacks the next index, 2. A default key comes back
    // with its default colour and an unknown key gets red. A key already present keeps its index.
    const int orbit = resolve_color_index("OrbitPlanet");
    EXPECT_EQ(orbit, 2);
    EXPECT_EQ(color_at(orbit), parse_color_value("#4682B4"));
    const int unknown = resolve_color_index("NoSuchKey");
    EXPECT_EQ(color_at(unknown), (RGBAf{1, 0, 0, 1}));
    EXPECT_EQ(resolve_color_index("MenuText"), 1);
}

// Drawing holds the scene lock while it looks colours up; a received table is applied under the
// same lock, so a drawer never sees the table half replaced.
TEST_F(ColorTable, DrawingNeverSeesAHalfReplacedTable) {
    // The received table is the default list, so OnScreenCredits should read white after every
    // replacement. A missing key or any other colour seen by the drawer during the 300
    // replacements counts as a failure.
    std::vector<key_color_pair> received;
    for (const default_color_tag& tag : default_color_list)
        received.push_back({tag.key, parse_color_value(tag.value)});
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::thread drawer([&] {
        while (!done) {
            const std::lock_guard lock(scene_lock());
            try {
                if (color_at(get_color_index("OnScreenCredits")) != RGBAf{1, 1, 1, 1}) ++failures;
            } catch (const std::invalid_argument&) {
                ++failures;
            }
        }
    });
    for (int i = 0; i < 300; ++i) apply_color_list(received);
    done = true;
    drawer.join();
    EXPECT_EQ(failures, 0);
}

}  // namespace

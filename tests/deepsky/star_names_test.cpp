// Star names and designations by the star-label switches, set through SetStrings as the display
// machines receive them.
#include "deepsky/star_names.h"

#include <gtest/gtest.h>

#include "core/seam.h"
#include "deepsky/constellation_abbreviations.h"
#include "deepsky/star_catalogue.h"
#include "formats/switch_ids.h"
#include "gfx/ui_strings.h"
#include "script/command_handlers.h"
#include "script/list_commands.h"
#include "script/selection.h"
#include "script/switches.h"

namespace {

// Checks how star labels are built, in two ways. First, make_star_designation turns Bayer,
// superscript, Flamsteed, component and constellation parts into one string. Second, through the
// fixture, update_star_name_strings decides which name and designation texts four sample stars get
// under each mix of star-label switches. The fixture puts the switch bytes, UI strings, selection
// and star table into a known state before each test and restores them after. Each test sets
// switches, rebuilds, then reads the results back through show_name, has_designation and the UI
// string table.
TEST(StarDesignation, BuildsFromItsParts) {
    struct row {
        int bayer, superscript, flamsteed;
        char component;
        const char* constellation;
        const char* expected;
    };
    // Bayer 0 gives α, 23 gives ω and 24 gives an empty result, while -1 marks a missing part.
    // With neither Bayer nor Flamsteed the result is empty even when a component is set. A
    // Flamsteed number goes before the letter (27βTau) and the component letter goes last (αCMaA).
    // A component of 0 or space adds nothing, and an empty constellation leaves the letter alone.
    const row rows[] = {
        {0, 2, -1, ' ', "Cyg", "α\\S2Cyg"}, {-1, -1, 61, ' ', "Cyg", "61Cyg"},
        {1, -1, 27, ' ', "Tau", "27βTau"},  {0, -1, -1, 'A', "CMa", "αCMaA"},
        {23, -1, -1, ' ', "", "ω"},         {-1, -1, -1, 'B', "Ori", ""},
        {-1, -1, 5, 0, "Lyr", "5Lyr"},      {24, -1, -1, ' ', "Lyr", ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(make_star_designation(r.bayer, r.superscript, r.flamsteed, r.component, r.constellation),
                  r.expected);
}

class StarNames : public testing::Test {
  protected:
    // Declared first, so it is built before and destroyed after every other member and the SetUp
    // and TearDown work.
    seam_guard<command_handler_tables> handlers{command_handlers};
    // Copied when the fixture is built, before SetUp clears the switches, so TearDown can put back
    // whatever the process had.
    const std::vector<char> saved_switches = switch_bytes();

    void SetUp() override {
        register_list_commands();
        clear_all_switches();
        clear_ui_strings();
        clear_selection();
        stars.clear();
        add_star("HIP_32349", 32349, 255, -1, -1, 255);   // named, no Bayer or Flamsteed data
        add_star("HIP_102098", 102098, 0, 50, -1, 57);    // Deneb: alpha, 50 Cyg
        add_star("HIP_104214", 104214, 255, 61, -1, 57);  // 61 Cyg
        // A hip of -1 makes add_star give this star a component of 0 instead of a space. The rows
        // below expect it to show neither a name nor a designation under every switch set.
        add_star("TRAPPIST-1", -1, 255, -1, 0, 255);      // a text star
        set_ui_text("HIP_32349", "Sirius");
        set_ui_text("HIP_102098", "Deneb");
    }
    void TearDown() override {
        replace_switch_bytes(saved_switches);
        clear_ui_strings();
        clear_selection();
        stars.clear();
    }
    void add_star(const std::string& key, int hip, int bayer, int flamsteed, int bayer_index,
                  int constellation) {
        kvl_star s;
        s.set_key(key);
        s.hip = hip;
        s.bayer = uint8_t(bayer);
        s.flamsteed = int16_t(flamsteed);
        s.bayer_index = int8_t(bayer_index);
        s.constellation = uint8_t(constellation);
        // A star without a Hipparcos number gets component 0, and any other star gets a space.
        // Both add nothing to a designation, as the first test's rows show.
        s.component = hip == -1 ? 0 : ' ';
        stars.push_back(s);
    }
    static void switches(std::initializer_list<int> on) {
        // Clearing first means each row runs with only its listed switches on, never with
        // leftovers from the row before.
        clear_all_switches();
        for (int id : on) set_switch_bit(id, true);
    }
    // The shown texts of star i after a rebuild: name or "-", and designation or "-".
    static std::pair<std::string, std::string> shown(size_t i) {
        const kvl_star& s = stars[i];
        // "-" marks a hidden text, so an empty string that is shown can still be told apart from
        // one that is not.
        return {s.show_name ? ui_text(s.name_key) : "-",
                s.has_designation ? ui_text(s.designation_key) : "-"};
    }
};

TEST_F(StarNames, SwitchCombinations) {
    using texts = std::pair<std::string, std::string>;
    struct row {
        std::initializer_list<int> on;
        texts sirius, deneb, cyg61, trappist;
    };
    // With the name switch on, a named star's designation is wrapped in brackets, and parts are
    // joined by a colon, as in (50αCyg:102098). 61 Cyg has no Bayer letter, so the Bayer-only row
    // shows nothing for it. The constellation-boundary switch does not add the constellation to α.
    const row rows[] = {
        {{SWITCH_STAR_NAME, SWITCH_STAR_HIP},
         {"Sirius", "(32349)"},
         {"Deneb", "(102098)"},
         {"-", "104214"},
         {"-", "-"}},
        {{SWITCH_STAR_HIP}, {"-", "32349"}, {"-", "102098"}, {"-", "104214"}, {"-", "-"}},
        {{SWITCH_STAR_BAYER, SWITCH_STAR_FRAMSTEED}, {"-", "-"}, {"-", "50αCyg"}, {"-", "61Cyg"}, {"-", "-"}},
        {{SWITCH_STAR_BAYER, SWITCH_CONSTELLATION_BOUNDARY}, {"-", "-"}, {"-", "α"}, {"-", "-"}, {"-", "-"}},
        {{SWITCH_STAR_NAME, SWITCH_STAR_BAYER, SWITCH_STAR_FRAMSTEED, SWITCH_STAR_HIP},
         {"Sirius", "(32349)"},
         {"Deneb", "(50αCyg:102098)"},
         {"-", "61Cyg:104214"},
         {"-", "-"}},
    };
    for (const row& r : rows) {
        switches(r.on);
        update_star_name_strings();
        EXPECT_EQ(shown(0), r.sirius);
        EXPECT_EQ(shown(1), r.deneb);
        EXPECT_EQ(shown(2), r.cyg61);
        EXPECT_EQ(shown(3), r.trappist);
    }
}

TEST_F(StarNames, SelectionLimitsNamesButNotDesignations) {
    // With the select switch on, only the selected Deneb keeps its name. Sirius loses its name
    // and, with it, the brackets, yet its designation is still shown.
    switches({SWITCH_STAR_NAME, SWITCH_STAR_SELECT, SWITCH_STAR_HIP});
    insert_selection_key("HIP_102098");
    update_star_name_strings();
    EXPECT_EQ(shown(0), (std::pair<std::string, std::string>{"-", "32349"}));
    EXPECT_EQ(shown(1), (std::pair<std::string, std::string>{"Deneb", "(102098)"}));
}

// The stale name stays in the table but is no longer shown; the designation loses its brackets.
TEST_F(StarNames, TurningTheNameOffDropsTheBrackets) {
    switches({SWITCH_STAR_NAME, SWITCH_STAR_HIP});
    update_star_name_strings();
    switches({SWITCH_STAR_HIP});
    update_star_name_strings();
    EXPECT_EQ(shown(0), (std::pair<std::string, std::string>{"-", "32349"}));
    EXPECT_EQ(ui_text("HIP_32349_L"), "Sirius");
}

}  // namespace

/*
 * Checks the keyword and id tables that menu files and the menu bar depend on. Each built-in
 * command set must hold exactly one command with the expected id and parameter, keyword lookups
 * must match only exact spellings, and each table's row count is pinned. Every command id in the
 * menu bar's layout must be claimed by exactly one table or by the fixed list. A helper reads a
 * set's single command back through dynamic_cast, so rows with int, double or no parameter all
 * compare through one id and value pair.
 */
#include "display/menu_keyword_tables.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "formats/command_ids.h"
#include "script/keywords.h"
#include "script/menu_command_sets.h"
#include "script/switch_names.h"

namespace {

// The defaults of -1 stand for "no such set, not exactly one command, or an unhandled parameter
// type", so a missing key fails the id comparison instead of crashing.
struct built_command {
    int id = -1;
    // Stored as a double so int and double parameters compare through one field; an int parameter
    // of 8 reads back as 8.0.
    double value = -1;  // -1 for a command without a parameter
};

// The one command of a built-in set, read back through its concrete type.
built_command only_command(const std::string& key) {
    // A set with zero commands or with several returns the default, which fails against every
    // expected row.
    const auto set = menu_command_sets.find(key);
    if (set == menu_command_sets.end() || set->second.commands.size() != 1) return {};
    const kvl_command_base* command = set->second.commands.front().get();
    // The plain command is tried first; a command whose parameter is neither int nor double falls
    // through every cast to the default.
    if (const auto* plain = dynamic_cast<const kvl_command_no_param*>(command)) return {plain->id, -1};
    if (const auto* with_int = dynamic_cast<const kvl_command<int>*>(command))
        return {with_int->id, double(with_int->value)};
    if (const auto* with_double = dynamic_cast<const kvl_command<double>*>(command))
        return {with_double->id, with_double->value};
    return {};
}

TEST(MenuKeywordTables, EveryBuiltinKeyYieldsItsCommand) {
    // Clearing first makes the map hold only what the build adds, so the final count checks the
    // built-ins alone; clearing again at the end keeps them from leaking into later tests.
    menu_command_sets.clear();
    build_builtin_command_sets();
    // Brightness and speed keys share one id per family and differ only in the parameter 0, 1 or
    // 2; keys without a parameter expect -1 from the helper.
    const std::vector<std::pair<std::string, built_command>> rows = {
        {"MENU_CMD_EXIT_ALL", {COMMAND_EXIT_ALL, -1}},
        {"MENU_CMD_LANDING_INIT", {COMMAND_LANDING_INIT, -1}},
        {"MENU_CMD_GOTO_TARGET", {COMMAND_GO_TO_TARGET, -1}},
        {"MENU_CMD_SET_PRESENT_TIME", {COMMAND_SET_PRESENT_TIME, -1}},
        {"MENU_CMD_RESET_VIEW_TARGET", {COMMAND_RESET_VIEW_TARGET, -1}},
        {"MENU_CMD_RESET_VIEW_ANGLE", {COMMAND_RESET_VIEW_ANGLE, -1}},
        {"MENU_CMD_ENTER_BLACKOUT_MODE", {COMMAND_ENTER_SUBMODE, 8}},
        {"MENU_CMD_STAR_BRIGHTEN", {COMMAND_CHANGE_STAR_BRIGHTNESS, 0}},
        {"MENU_CMD_STAR_DARKEN", {COMMAND_CHANGE_STAR_BRIGHTNESS, 1}},
        {"MENU_CMD_STAR_DEFAULT_BRIGHTNESS", {COMMAND_CHANGE_STAR_BRIGHTNESS, 2}},
        {"MENU_CMD_MW_BRIGHTEN", {COMMAND_CHANGE_MW_BRIGHTNESS, 0}},
        {"MENU_CMD_MW_DARKEN", {COMMAND_CHANGE_MW_BRIGHTNESS, 1}},
        {"MENU_CMD_MW_DEFAULT_BRIGHTNESS", {COMMAND_CHANGE_MW_BRIGHTNESS, 2}},
        {"MENU_CMD_H_ALPHA_BRIGHTEN", {COMMAND_CHANGE_HALPHA_BRIGHTNESS, 0}},
        {"MENU_CMD_H_ALPHA_DARKEN", {COMMAND_CHANGE_HALPHA_BRIGHTNESS, 1}},
        {"MENU_CMD_H_ALPHA_DEFAULT_BRIGHTNESS", {COMMAND_CHANGE_HALPHA_BRIGHTNESS, 2}},
        {"MENU_CMD_SPEED_FASTER", {COMMAND_CHANGE_SPEED, 0}},
        {"MENU_CMD_SPEED_SLOWER", {COMMAND_CHANGE_SPEED, 1}},
        {"MENU_CMD_SPEED_DEFAULT", {COMMAND_CHANGE_SPEED, 2}},
    };
    // Each failure streams the key, so a bad row is named in the output.
    for (const auto& [key, expected] : rows) {
        const built_command got = only_command(key);
        EXPECT_EQ(got.id, expected.id) << key;
        EXPECT_EQ(got.value, expected.value) << key;
    }
    // The position in this array is the preset index passed to scale_preset_distance, so the order
    // matters.
    const char* scales[] = {"10MKM", "1AU",   "10AU",   "100AU", "1KAU",  "10KAU",  "1LY",  "10LY", "100LY",
                            "1KLY",  "10KLY", "100KLY", "1MLY",  "10MLY", "100MLY", "1GLY", "10GLY"};
    // The bound 17 must match the length of scales; for example, preset 1 builds
    // "MENU_CMD_SCL_1AU" and expects scale_preset_distance(1).
    for (int preset = 0; preset < 17; ++preset) {
        const std::string key = std::string("MENU_CMD_SCL_") + scales[preset];
        const built_command got = only_command(key);
        EXPECT_EQ(got.id, COMMAND_CHANGE_SCALE) << key;
        // A floating comparison with tolerance, since the value has passed through a double.
        EXPECT_DOUBLE_EQ(got.value, scale_preset_distance(preset)) << key;
    }
    // 19 fixed rows plus 17 scale presets gives 36, so no other built-in set exists.
    EXPECT_EQ(menu_command_sets.size(), 36u);
    menu_command_sets.clear();
}

TEST(MenuKeywordTables, LookupsAreExact) {
    // Lookups are by exact spelling: lower case, a trailing space, the empty string and an
    // unrelated word all give NO_ITEM_KIND.
    EXPECT_EQ(menu_item_kind_of("ITEM_SWITCH"), ITEM_SWITCH);
    EXPECT_EQ(menu_item_kind_of("CHILD_MENU"), CHILD_MENU);
    for (const char* word : {"item_switch", "ITEM_SWITCH ", "", "MENU"})
        EXPECT_EQ(menu_item_kind_of(word), NO_ITEM_KIND) << word;

    // ASSERT stops the test on null, so the dereference on the next line is never reached with
    // null.
    ASSERT_NE(find_menu_switch_key("MENU_SW_HORIZON_COORD"), nullptr);
    EXPECT_EQ(*find_menu_switch_key("MENU_SW_HORIZON_COORD"), "GRID_HORIZONTAL_DISP");
    ASSERT_NE(find_menu_switch_key("MENU_SW_STAR_FRAMSTEED"), nullptr);
    // A key built from the switch name's suffix is not accepted, and neither is a lower-case key.
    for (const char* key : {"MENU_SW_GRID_HORIZONTAL_DISP", "MENU_SW_IMAGE_POPUP", "menu_sw_sun_disp"})
        EXPECT_EQ(find_menu_switch_key(key), nullptr) << key;

    // The lookup accepts only the spelling stored in the table; the other spelling further down
    // returns null.
    const mode_option* up = find_menu_option_key("MENU_VIEW_UP_DIRECTION_EQUITORIAL_NORTH");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(*up, (mode_option{VIEW_UP_DIRECTION, 2}));
    EXPECT_EQ(*find_menu_option_key("MENU_ZOOM_2"), (mode_option{ZOOM, 2}));
    EXPECT_EQ(*find_menu_option_key("MENU_TIMESTEP_100YEARS"), (mode_option{TIME_STEP, 12}));
    EXPECT_EQ(find_menu_option_key("MENU_VIEW_UP_DIRECTION_EQUATORIAL_NORTH"), nullptr);

    // at() throws on a missing id, which fails the test; 13800 is absent from the view targets
    // because it is a command key, in line with the one-table rule.
    EXPECT_EQ(menu_bar_view_targets().at(13203), "MP_10199");
    EXPECT_EQ(menu_bar_targets().at(12800), "FIXED_VIEW_POINT");
    EXPECT_FALSE(menu_bar_view_targets().contains(13800));
    EXPECT_EQ(menu_bar_command_keys().at(13800), "MENU_CMD_RESET_VIEW_TARGET");
    EXPECT_EQ(menu_bar_options().at(15821), (mode_option{MILKYWAY, 4}));
}

// Row counts, every switch named a switch, and no menu-bar id in two tables.
TEST(MenuKeywordTables, TheTablesAgree) {
    // Pinned counts: adding or removing a row in any table means updating the matching count here.
    EXPECT_EQ(menu_item_kinds().size(), 11u);
    EXPECT_EQ(menu_builtin_commands().size(), 36u);
    EXPECT_EQ(menu_switch_keys().size(), 92u);
    EXPECT_EQ(menu_option_keys().size(), 50u);
    EXPECT_EQ(menu_bar_command_keys().size(), 30u);
    EXPECT_EQ(menu_bar_switches().size(), 83u);
    EXPECT_EQ(menu_bar_options().size(), 60u);
    EXPECT_EQ(menu_bar_targets().size(), 44u);
    EXPECT_EQ(menu_bar_view_targets().size(), 43u);

    // insert().second is false for a repeat, which flags a switch name reachable from two keys.
    std::set<std::string> switch_names;
    for (const auto& [key, name] : menu_switch_keys()) {
        EXPECT_GE(switch_id_of(name), 0) << key;
        EXPECT_TRUE(switch_names.insert(name).second) << name << " has two keys";
    }
    for (const char* keyless : {"IMAGE_POPUP", "ENABLE_DISTORTION_MODE", "ENABLE_BLACKOUT_SHORTCUT"})
        EXPECT_FALSE(switch_names.contains(keyless)) << keyless;
    // The three keyless names are excluded above and the keyed names are distinct, so three fewer
    // than the table size means each remaining switch has exactly one key.
    EXPECT_EQ(switch_names.size() + 3, switch_name_table.size()) << "every other switch has a key";

    std::set<int> bar_switches;
    for (const auto& [id, switch_id] : menu_bar_switches()) {
        EXPECT_GE(switch_id, 0) << id;
        // A switch id bound to two menu-bar ids fails here.
        EXPECT_TRUE(bar_switches.insert(switch_id).second) << id;
    }
    for (const auto& [id, key] : menu_bar_command_keys())
        EXPECT_TRUE(menu_builtin_commands().contains(key)) << id;
    for (const auto& [key, option] : menu_option_keys()) {
        EXPECT_GE(option.mode, 0) << key;
        EXPECT_LT(option.mode, MODE_COUNT) << key;
    }

    // A multiset across all five tables reveals an id that two tables both claim.
    std::multiset<int> ids;
    for (const auto& row : menu_bar_command_keys()) ids.insert(row.first);
    for (const auto& row : menu_bar_switches()) ids.insert(row.first);
    for (const auto& row : menu_bar_options()) ids.insert(row.first);
    for (const auto& row : menu_bar_targets()) ids.insert(row.first);
    for (const auto& row : menu_bar_view_targets()) ids.insert(row.first);
    for (const int id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
}

// The command ids of the menu bar's layout, as runs of consecutive ids, entry by entry.
constexpr std::pair<int, int> menu_bar_layout_runs[] = {
    {11000, 11004}, {11100, 11101}, {11102, 11103}, {12800, 12800}, {12900, 12900}, {12000, 12008},
    {12100, 12112}, {12200, 12203}, {12300, 12304}, {12310, 12311}, {12400, 12403}, {12500, 12502},
    {12600, 12601}, {13800, 13800}, {13000, 13008}, {13100, 13112}, {13200, 13203}, {13300, 13304},
    {13310, 13311}, {13400, 13403}, {13500, 13502}, {13600, 13601}, {13810, 13814}, {14000, 14016},
    {16200, 16200}, {16300, 16306}, {14900, 14902}, {15000, 15005}, {15009, 15011}, {15006, 15008},
    {15012, 15014}, {15020, 15025}, {15030, 15034}, {15100, 15103}, {15200, 15203}, {15300, 15304},
    {15310, 15313}, {15400, 15406}, {15410, 15412}, {15407, 15409}, {15500, 15505}, {15520, 15523},
    {15510, 15512}, {15600, 15602}, {15700, 15705}, {15710, 15713}, {15800, 15802}, {15820, 15821},
    {15803, 15806}, {15810, 15812}, {15900, 15903}, {16000, 16001}, {16400, 16405}, {16100, 16104},
    {17000, 17001}, {17010, 17024}, {19000, 19006}, {19201, 19201}, {19200, 19200}};
// Layout ids that act without going through any table; the test below counts them as a sixth
// source.
constexpr int menu_bar_fixed_ids[] = {11000, 11001, 11002, 11003, 11004, 11100, 17023, 19200};

// Every command id of the menu bar's layout acts through exactly one id table, or is a fixed id.
TEST(MenuKeywordTables, EveryMenuBarIdHasOneMeaning) {
    std::set<int> layout;
    // The runs follow layout order rather than numeric order, for example 15009 comes before
    // 15006, so only overlap is checked, through the failing insert.
    for (const auto& [first, last] : menu_bar_layout_runs)
        for (int id = first; id <= last; ++id)
            EXPECT_TRUE(layout.insert(id).second) << id << " twice in the layout";
    // The sum of last minus first plus one over every run, once no run overlaps another.
    EXPECT_EQ(layout.size(), 266u);
    const std::set<int> fixed(std::begin(menu_bar_fixed_ids), std::end(menu_bar_fixed_ids));
    for (const int id : layout) {
        // A total of 0 would leave an id with no effect, and 2 or more would make its effect
        // ambiguous.
        const int tables = int(menu_bar_command_keys().contains(id)) + int(menu_bar_switches().contains(id)) +
                           int(menu_bar_options().contains(id)) + int(menu_bar_targets().contains(id)) +
                           int(menu_bar_view_targets().contains(id)) + int(fixed.contains(id));
        EXPECT_EQ(tables, 1) << id;
    }
}

}  // namespace

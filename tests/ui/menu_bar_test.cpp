/*
 * Tests building the menu bar and dispatching its commands. It covers the ids in order, target
 * rows left out for objects that are missing, empty run-time lists, presets from both slots, the
 * landing item's text, routing by command id, check marks and greying, id ranges that are full,
 * and a command file that joins the bar. The MenuBar fixture swaps in two languages, one landing
 * site, one spacecraft and two objects under the scene lock. It saves the originals and puts them
 * back in TearDown, after the menus, dialogs, sequences and command slots have been cleared. The
 * helpers build sets and sequences whose only command is a refresh, and read menus back as id
 * lists.
 */
#include "script/mode_check.h"
#include "ui/menu_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/gl_context_setup.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "scene/scale_commands.h"
#include "script/command_set_tables.h"
#include "script/menu_command_sets.h"
#include "script/object_storage.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/sequences.h"
#include "script/switches.h"
#include "solar/spacecraft.h"
#include "solar/view_target_change.h"
#include "support/machine_role.h"
#include "support/state_engine.h"
#include "ui/dialogs.h"
#include "ui/landing_sites.h"
#include "ui/menu_commands.h"

namespace {

// Only the display name and its key are filled in. The rest of the language keeps its defaults.
language named_language(const std::string& name, const std::string& key) {
    language l;
    l.name = name;
    l.name_key = key;
    return l;
}

// Only the label key is set, so set_ui_text on that key decides the site's shown name.
location site_labelled(const std::string& label_key) {
    location l;
    l.label_key = label_key;
    return l;
}

// The spacecraft's key is set. Callers pass the same string as its list key.
spacecraft craft(const std::string& key) {
    spacecraft c;
    c.key = key;
    return c;
}

// A one-command set with the given menu flag. Running it shows up as the effect "92 refresh" in
// the tests below.
kvl_command_set refresh_set(int flag) {
    kvl_command_set set;
    set.menu_flag = flag;
    set.add_command_no_param(COMMAND_REFRESH);
    return set;
}

// A sequence with one step that runs a refresh, filed under the given menu flag.
kvl_sequence one_step_sequence(int flag) {
    kvl_sequence sequence;
    sequence.menu_flag = flag;
    sequence.steps.resize(1);
    sequence.steps[0].commands.add_command_no_param(COMMAND_REFRESH);
    return sequence;
}

// Two languages, one landing site, one spacecraft, the objects the target items name, and the
// tables and lists put back afterwards.
class MenuBar : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        // All of the global lists are swapped under one hold of the scene lock.
        const std::lock_guard lock(scene_lock());
        saved_languages_ = language_list();
        replace_language_list({named_language("English", "LANG_A"), named_language("Japanese", "LANG_B")});
        // std::exchange moves the real list out and leaves an empty one, to which the single site
        // is added.
        saved_locations_ = std::exchange(location_list, {});
        location_list.append(site_labelled("LOCATION_LABEL_SITE_A"), "SITE_A");
        saved_spacecraft_ = std::exchange(spacecraft_list, {});
        spacecraft_list.append(craft("SC_A"), "SC_A");
        saved_objects_ = std::exchange(scene_objects, {});
        // The scene is cleared after the real objects are moved out, so Earth and Chariklo get
        // fresh indices, which are kept in earth_ and chariklo_.
        clear_scene_objects();
        earth_ = register_object(kvl_object{}, "PLNT_EARTH");
        chariklo_ = register_object(kvl_object{}, "MP_10199");
        // The landing item's format takes one string, the site's name.
        set_ui_text("MENUB_LANDING_POS_NAME_FMT", "Land at %s");
        // fbo_supported is saved because ChecksAndGreysBeforeAMenuOpens sets it both ways.
        saved_fbo_ = fbo_supported;
    }
    void TearDown() override {
        // Menus and dialogs are torn down first. Then running sequences and both slots are
        // cleared, so no menu command outlives the test.
        destroy_menus();
        close_all_dialogs();
        forget_running_sequence();
        for (int slot : {STATE_FILE_SLOT, PROGRAM_SLOT}) {
            clear_command_set_slot(slot);
            clear_sequence_slot(slot);
        }
        {
            // The command-table lock is released before the scene lock is taken, so the two are
            // never held at once here.
            const std::lock_guard lock(command_tables_lock());
            menu_command_sets.clear();
        }
        const std::lock_guard lock(scene_lock());
        replace_language_list(saved_languages_);
        location_list = std::move(saved_locations_);
        spacecraft_list = std::move(saved_spacecraft_);
        // The test's objects are cleared before the saved ones move back, so none of them stay
        // registered.
        clear_scene_objects();
        scene_objects = std::move(saved_objects_);
        fbo_supported = saved_fbo_;
        // Menu commands can start a target change or a view turn, so both are reset for later
        // tests.
        scale_transition = {};
        view_turn = {};
        state_engine_test::TearDown();
    }

    int earth_ = -1, chariklo_ = -1;

  private:
    std::vector<language> saved_languages_;
    vector_map<location, std::string> saved_locations_;
    vector_map<spacecraft> saved_spacecraft_;
    std::vector<scene_object_entry> saved_objects_;
    bool saved_fbo_ = false;
};

// The menu read as ids in order, with -1 standing for each separator.
std::vector<int> entry_ids(menu_handle menu) {
    std::vector<int> ids;
    for (const menu_entry& e : menu_entries(menu))
        ids.push_back(e.kind == menu_entry_kind::separator ? -1 : e.id);
    return ids;
}

// A position past the end gives no_menu instead of reading out of range.
menu_handle submenu_at(menu_handle menu, int position) {
    const std::vector<menu_entry> entries = menu_entries(menu);
    return size_t(position) < entries.size() ? entries[size_t(position)].child : no_menu;
}

// The menu's command ids, first to last id of each run.
std::vector<int> runs(std::initializer_list<std::pair<int, int>> list) {
    std::vector<int> ids;
    for (const auto& [first, last] : list)
        for (int id = first; id <= last; ++id) ids.push_back(id);
    return ids;
}

TEST_F(MenuBar, EveryIdOfTheBarInOrder) {
    {
        const std::lock_guard lock(scene_lock());
        // Every object that a target row names is registered, so that no row is dropped and the
        // full id list below appears.
        for (const auto& [id, key] : menu_bar_targets())
            if (find_object_index(key) < 0) register_object(kvl_object{}, key);
    }
    build_menu_bar();
    // The ids follow menu order, not numeric order. For example, the landing site 11110 comes
    // between 11101 and 11102, 13800 comes before the 13000 run, and 15502–15505 come before
    // 15500.
    const std::vector<int> expected = runs({{11000, 11004},  // File
                                            {11100, 11101},
                                            {11110, 11110},
                                            {11102, 11103},  // Landing, its one site, landing mode
                                            {12000, 12008},
                                            {12100, 12112},
                                            {12200, 12203},
                                            {12300, 12304},
                                            {12310, 12311},
                                            {12400, 12403},
                                            {12500, 12502},
                                            {12600, 12601},
                                            {12700, 12700},
                                            {12800, 12800},
                                            {12900, 12900},
                                            {13800, 13800},
                                            {13000, 13008},
                                            {13100, 13112},
                                            {13200, 13203},
                                            {13300, 13304},
                                            {13310, 13311},
                                            {13400, 13403},
                                            {13500, 13502},
                                            {13600, 13601},
                                            {13700, 13700},
                                            {13810, 13814},
                                            {14000, 14016},  // Scale; Preset is
                                                             // empty
                                            {14900, 14902},
                                            {15000, 15005},
                                            {15006, 15008},
                                            {15009, 15011},
                                            {15012, 15014},
                                            {15020, 15025},
                                            {15030, 15034},
                                            {15100, 15103},
                                            {15200, 15203},
                                            {15300, 15304},
                                            {15310, 15313},
                                            {15400, 15406},
                                            {15407, 15409},
                                            {15410, 15412},
                                            {15502, 15505},
                                            {15500, 15501},
                                            {15510, 15512},
                                            {15520, 15523},
                                            {15600, 15603},
                                            {15700, 15705},
                                            {15710, 15713},
                                            {15800, 15806},
                                            {15810, 15812},
                                            {15820, 15821},
                                            {15900, 15903},
                                            {16000, 16001},
                                            {16200, 16200},
                                            {16300, 16301},
                                            {16400, 16405},
                                            {16302, 16305},
                                            {16100, 16104},
                                            {16306, 16306},  // View
                                            {17000, 17001},
                                            {17010, 17024},  // Time; Commands is empty
                                            {19000, 19006},
                                            {19201, 19201},
                                            {19200, 19200},
                                            {1000, 1001}});
    // menu_command_ids gathers command ids from the whole bar, including sub-menus, and leaves
    // separators out.
    EXPECT_EQ(menu_command_ids(current_menu_bar().bar), expected);
    // Twelve menus, the language menu at the right end, and the pop-ups with the rows of Time and Scale.
    const std::vector<menu_entry> top = menu_entries(current_menu_bar().bar);
    ASSERT_EQ(top.size(), 12u);
    EXPECT_TRUE(top[11].right_justified);
    // The Time and Scale pop-ups carry the same ids as those rows of the bar, so one handler
    // serves both.
    EXPECT_EQ(menu_command_ids(current_menu_bar().time_popup), runs({{17000, 17001}, {17010, 17024}}));
    EXPECT_EQ(menu_command_ids(current_menu_bar().scale_popup), runs({{14000, 14016}}));
}

// Only Earth and Chariklo exist: the other target rows, the sub-menus they leave empty and the
// separators that would stand first, last or twice stay out; the run-time lists stay.
TEST_F(MenuBar, TargetsOfMissingObjectsStayOut) {
    build_menu_bar();
    const auto kinds = [](menu_handle menu) {
        std::vector<menu_entry_kind> k;
        for (const menu_entry& e : menu_entries(menu)) k.push_back(e.kind);
        return k;
    };
    using enum menu_entry_kind;
    // Position 2 of the bar is the target menu and position 3 is the view-target menu.
    const menu_handle target = submenu_at(current_menu_bar().bar, 2);
    // Only Earth (12003) and Chariklo (12203) remain among the object rows. 12700 is the
    // spacecraft list's row and stays because one spacecraft exists.
    EXPECT_EQ(menu_command_ids(target), (std::vector<int>{12003, 12203, 12700, 12900}));
    EXPECT_EQ(kinds(target),
              (std::vector<menu_entry_kind>{submenu, submenu, separator, submenu, separator, command}));
    // Earth's sub-menu holds only its own row, with no separator above it.
    EXPECT_EQ(menu_command_ids(submenu_at(target, 0)), std::vector<int>{12003});  // no separator first
    const menu_handle view_target = submenu_at(current_menu_bar().bar, 3);
    EXPECT_EQ(menu_command_ids(view_target),
              runs({{13800, 13800}, {13003, 13003}, {13203, 13203}, {13700, 13700}, {13810, 13814}}));
    EXPECT_EQ(kinds(view_target), (std::vector<menu_entry_kind>{command, separator, submenu, submenu,
                                                                separator, submenu, separator, submenu}));
    EXPECT_FALSE(find_menu_item(current_menu_bar().bar, 12107));  // Mimas
    EXPECT_FALSE(find_menu_item(current_menu_bar().bar, 12800));  // the fixed view point
}

TEST_F(MenuBar, EmptyListsLeaveEmptySubMenus) {
    {
        // All three lists are emptied under the scene lock that the builder also reads them under.
        const std::lock_guard lock(scene_lock());
        location_list = {};
        spacecraft_list = {};
        replace_language_list({});
    }
    build_menu_bar();
    const menu_handle bar = current_menu_bar().bar;
    // Position 3 of the landing menu is the site list. Positions 4, 8 and 11 of the bar are
    // presets, command sets and languages.
    EXPECT_EQ(menu_item_count(submenu_at(current_menu_bar().landing_menu, 3)), 0);  // landing sites
    EXPECT_EQ(menu_item_count(submenu_at(bar, 4)), 0);                              // presets
    EXPECT_EQ(menu_item_count(submenu_at(bar, 8)), 0);                              // command sets
    EXPECT_EQ(menu_item_count(submenu_at(bar, 11)), 0);                             // languages
    // With no spacecraft, neither the target row 12700 nor the selection row 15603 exists.
    EXPECT_FALSE(find_menu_item(bar, 12700));
    EXPECT_FALSE(find_menu_item(bar, 15603));
}

TEST_F(MenuBar, PresetsOfBothSlotsWithASeparatorBetween) {
    store_command_set(PROGRAM_SLOT, "PRESET_A", refresh_set(MENU_FLAG_PRESET));
    store_command_set(PROGRAM_SLOT, "PRESET_B", refresh_set(MENU_FLAG_PRESET));
    store_command_set(PROGRAM_SLOT, "BAR_SET", refresh_set(MENU_FLAG_MENU_BAR));
    store_command_set(PROGRAM_SLOT, "PLAIN", refresh_set(MENU_FLAG_NONE));
    store_sequence(STATE_FILE_SLOT, "PRESET_SEQ", one_step_sequence(MENU_FLAG_PRESET));
    build_menu_bar();
    const menu_bar_handles bar = current_menu_bar();
    // The program slot's two preset sets come first, then a separator, then the state file's
    // preset sequence.
    EXPECT_EQ(entry_ids(submenu_at(bar.bar, 4)), (std::vector<int>{14100, 14101, -1, 14103}));
    // Only sequences are recorded in preset_sequence_ids, keyed by their menu id, so a preset id
    // can be mapped back to its sequence name.
    EXPECT_EQ(bar.preset_sequence_ids, (std::map<int, std::string>{{14103, "PRESET_SEQ"}}));
    // Only the program slot has menu-bar items: no separator.
    EXPECT_EQ(entry_ids(submenu_at(bar.bar, 8)), (std::vector<int>{18000}));
}

TEST_F(MenuBar, TheLandingItemNamedAfterTheSite) {
    build_menu_bar();
    update_landing_menu_item("Tokyo");
    EXPECT_EQ(find_menu_item(current_menu_bar().landing_menu, 11101)->text, "Land at Tokyo");
    // A format with conversions other than one string is shown as it is, never handed to printf.
    set_ui_text("MENUB_LANDING_POS_NAME_FMT", "%n%s%s");
    update_landing_menu_item("Tokyo");
    EXPECT_EQ(find_menu_item(current_menu_bar().landing_menu, 11101)->text, "%n%s%s");
    set_ui_text("MENUB_LANDING_POS_NAME_FMT", "%s");
    // A 2000-character name is cut so that the item's text stays within 511 characters.
    update_landing_menu_item(std::string(2000, 'x'));
    EXPECT_LE(find_menu_item(current_menu_bar().landing_menu, 11101)->text.size(), 511u);
}

// Only a stand-alone machine has a menu bar whose item follows the site.
TEST_F(MenuBar, ANewLandingSiteRenamesTheLandingItemOnAStandAloneMachine) {
    build_menu_bar();
    set_ui_text("LOCATION_LABEL_SITE_A", "Harbour");
    set_landing_site("SITE_A");
    EXPECT_EQ(find_menu_item(current_menu_bar().landing_menu, 11101)->text, "Land at Harbour");
    {
        // On a display machine, setting the site leaves the item as it was, even though the label
        // changed to Cape.
        const scoped_machine_role display(machine_role::display_machine);
        set_ui_text("LOCATION_LABEL_SITE_A", "Cape");
        set_landing_site("SITE_A");
    }
    EXPECT_EQ(find_menu_item(current_menu_bar().landing_menu, 11101)->text, "Land at Harbour");
    // The default location is added back and made current, since this test changed the current
    // landing site.
    const std::lock_guard lock(scene_lock());
    location_list.append(default_location(), DEFAULT_LOCATION_KEY);
    make_landing_site_current(DEFAULT_LOCATION_KEY);
}

TEST_F(MenuBar, CommandsByIdTheFirstRuleThatMatches) {
    {
        const std::lock_guard lock(command_tables_lock());
        // A set filed under this name is what the 13800 reset item runs.
        menu_command_sets["MENU_CMD_RESET_VIEW_TARGET"] = refresh_set(MENU_FLAG_NONE);
    }
    store_command_set(PROGRAM_SLOT, "PRESET_A", refresh_set(MENU_FLAG_PRESET));
    store_sequence(PROGRAM_SLOT, "PRESET_SEQ", one_step_sequence(MENU_FLAG_PRESET));
    build_menu_bar();
    take_effects();

    // A target item in the planetarium does nothing but counts as handled.
    EXPECT_TRUE(on_menu_command(nullptr, 12003));
    EXPECT_FALSE(scale_transition.target_change_running);
    // Once in space, the same item starts a change of target to Earth's index.
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    EXPECT_TRUE(on_menu_command(nullptr, 12003));
    EXPECT_TRUE(scale_transition.target_change_running);
    EXPECT_EQ(scale_transition.target_change_to, earth_);

    EXPECT_TRUE(on_menu_command(nullptr, 13203));
    // Either outcome is accepted: a view turn toward Chariklo that is still running, or one that
    // has already finished.
    EXPECT_TRUE(view_turn_running() || get_mode(VIEW_TARGET) == chariklo_);
    EXPECT_TRUE(view_turn.view_turn_to == chariklo_ || get_mode(VIEW_TARGET) == chariklo_);

    take_effects();
    EXPECT_TRUE(on_menu_command(nullptr, 13800));  // the built-in reset set runs
    EXPECT_EQ(take_effects(), (std::vector<std::string>{"92 refresh"}));

    // Language ids start at 1000, so 1001 picks the second language. 1002 is past the two
    // languages and is not handled.
    EXPECT_TRUE(on_menu_command(nullptr, 1001));
    EXPECT_EQ(get_mode(LANGUAGE), 1);
    EXPECT_FALSE(on_menu_command(nullptr, 1002));

    take_effects();
    // 11110 is the first landing site. It issues SetLandingSite with the site's key.
    EXPECT_TRUE(on_menu_command(nullptr, 11110));
    EXPECT_EQ(take_effects(), (std::vector<std::string>{"SetLandingSite SITE_A"}));
    EXPECT_FALSE(on_menu_command(nullptr, 11111));  // past the list

    // 15603 is the only spacecraft's selection item. Each press toggles the selection.
    EXPECT_TRUE(on_menu_command(nullptr, 15603));
    EXPECT_TRUE(is_selected("SC_A"));
    EXPECT_TRUE(on_menu_command(nullptr, 15603));
    EXPECT_FALSE(is_selected("SC_A"));
    EXPECT_FALSE(on_menu_command(nullptr, 15604));

    take_effects();
    // Program-slot presets are numbered in order from 14100: the set takes 14100 and the sequence
    // takes 14101.
    EXPECT_TRUE(on_menu_command(nullptr, 14100));  // a preset set
    EXPECT_EQ(take_effects(), (std::vector<std::string>{"92 refresh"}));
    EXPECT_TRUE(on_menu_command(nullptr, 14101));  // a preset sequence
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_SEQUENCE);
    EXPECT_TRUE(sequence_running());

    // Switch items toggle the switch that menu_bar_switches maps to their id.
    EXPECT_TRUE(on_menu_command(nullptr, 14900));  // the Sun's display switch
    EXPECT_TRUE(is_switch_on(menu_bar_switches().at(14900)));

    // Ids that belong to no rule are reported as not handled.
    EXPECT_FALSE(on_menu_command(nullptr, 11999));
    EXPECT_FALSE(on_menu_command(nullptr, 20000));
}

TEST_F(MenuBar, ExitAndTheTimeDialog) {
    build_menu_bar();
    // A made-up handle, used only to match the window of the posted close message.
    window_handle window = reinterpret_cast<window_handle>(0x1234);
    EXPECT_TRUE(on_menu_command(window, 11004));
    message m;
    bool closed = false;
    while (peek_message(m)) closed = closed || (m.kind == message_kind::close && m.window == window);
    EXPECT_TRUE(closed);

    EXPECT_TRUE(on_menu_command(nullptr, 17023));
    EXPECT_TRUE(time_dialog_open());
    // Opening the time dialog a second time brings up the one already open instead of adding
    // another.
    EXPECT_TRUE(on_menu_command(nullptr, 17023));  // raises the one that is open
    EXPECT_EQ(open_dialog_count(), 1);
}

TEST_F(MenuBar, ChecksAndGreysBeforeAMenuOpens) {
    build_menu_bar();
    const menu_handle bar = current_menu_bar().bar;
    set_switch_bit(menu_bar_switches().at(14900), true);
    set_mode_if_valid(MODE_DISPMODE, menu_bar_options().at(19005).value);
    set_mode_if_valid(LANGUAGE, 1);
    set_mode_if_valid(TARGET, earth_);
    set_selection("SC_A", true);
    // 19005 is checked by hand, so the test can see whether the update leaves it alone.
    check_menu_item(bar, 19005, true);

    fbo_supported = false;
    // The update before a menu opens sets the check marks from the switches, modes, target and
    // selection. Without frame-buffer support it greys 11001, 19005 and 19006.
    on_init_menu_popup(bar);
    for (const int id : {11001, 19005, 19006}) EXPECT_TRUE(find_menu_item(bar, id)->greyed) << id;
    EXPECT_TRUE(find_menu_item(bar, 19005)->checked);  // left as it was
    EXPECT_FALSE(find_menu_item(bar, 19000)->checked);
    EXPECT_TRUE(find_menu_item(bar, 14900)->checked);
    EXPECT_FALSE(find_menu_item(bar, 14901)->checked);
    EXPECT_TRUE(find_menu_item(bar, 12003)->checked);
    EXPECT_FALSE(find_menu_item(bar, 12203)->checked);  // Chariklo, not the target
    EXPECT_TRUE(find_menu_item(bar, 15603)->checked);
    EXPECT_FALSE(find_menu_item(bar, 1000)->checked);
    EXPECT_TRUE(find_menu_item(bar, 1001)->checked);
    EXPECT_FALSE(find_menu_item(bar, 11110)->checked);  // landing sites get no marks

    // With support back and the Sun's switch off, the same three items are enabled again and 14900
    // loses its check.
    fbo_supported = true;
    set_switch_bit(menu_bar_switches().at(14900), false);
    on_init_menu_popup(bar);
    for (const int id : {11001, 19005, 19006}) EXPECT_FALSE(find_menu_item(bar, id)->greyed) << id;
    EXPECT_TRUE(find_menu_item(bar, 19005)->checked);
    EXPECT_FALSE(find_menu_item(bar, 14900)->checked);
}

TEST_F(MenuBar, IdRoomsTakeNoMoreItems) {
    {
        const std::lock_guard lock(scene_lock());
        // With 119 more craft, 120 in all: the selection rows 15603–15699 hold 97 of them (SC_A
        // and SC_1 to SC_96), so SC_97 would need 15700.
        for (int n = 1; n < 120; ++n)
            spacecraft_list.append(craft("SC_" + std::to_string(n)), "SC_" + std::to_string(n));
    }
    testing::internal::CaptureStderr();
    build_menu_bar();
    // Running out of room is reported on stderr, and building continues.
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    const menu_handle bar = current_menu_bar().bar;
    EXPECT_TRUE(find_menu_item(bar, 15699));
    // The target room ends at 12799 in the same way.
    EXPECT_TRUE(find_menu_item(bar, 12799));
    // 15700 is the constellation-name switch, never a spacecraft.
    EXPECT_EQ(find_menu_item(bar, 15700)->text, ui_text("MENUB_VIEW_CONSTELLATION_NAME"));
    EXPECT_TRUE(on_menu_command(nullptr, 15700));
    EXPECT_TRUE(is_switch_on(menu_bar_switches().at(15700)));
    EXPECT_FALSE(is_selected("SC_97"));
}

// A command file loaded while a sequence runs: the sequence sub-mode is left, STATE runs, and the
// rebuilt bar lists the file's sets and sequences after the program's own.
TEST_F(MenuBar, ALoadedCommandFileJoinsTheBar) {
    store_command_set(PROGRAM_SLOT, "PROGRAM_TOUR", refresh_set(MENU_FLAG_MENU_BAR));
    store_sequence(PROGRAM_SLOT, "PRESET_SEQ", one_step_sequence(MENU_FLAG_PRESET));
    build_menu_bar();
    // PRESET_SEQ is the program's only preset, so 14100 starts it and the sequence sub-mode is
    // entered.
    ASSERT_TRUE(on_menu_command(nullptr, 14100));
    ASSERT_EQ(get_mode(MODE_SUBMODE), SUBMODE_SEQUENCE);
    take_effects();

    // Loading the file leaves the sequence sub-mode, runs the file's STATE set and rebuilds the
    // bar.
    load_command_file(KVL_FIXTURES_DIR "/ui/menu_bar_commands.kvd");
    EXPECT_NE(get_mode(MODE_SUBMODE), SUBMODE_SEQUENCE);
    EXPECT_TRUE(is_switch_on(menu_bar_switches().at(14900)));  // STATE: the Sun shown
    const menu_bar_handles bar = current_menu_bar();
    // The program's set stays first. The file's set follows after a separator, under 18002.
    EXPECT_EQ(entry_ids(submenu_at(bar.bar, 8)), (std::vector<int>{18000, -1, 18002}));
    EXPECT_EQ(bar.menu_bar_command_set_ids.at(18002), "CITY_TOUR");
    // The file's preset sequence follows the program's after a separator and is mapped to
    // NIGHT_SKY under 14102.
    EXPECT_EQ(entry_ids(submenu_at(bar.bar, 4)), (std::vector<int>{14100, -1, 14102}));
    EXPECT_EQ(bar.preset_sequence_ids.at(14102), "NIGHT_SKY");
}

}  // namespace

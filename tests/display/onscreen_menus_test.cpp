/*
 * Builds on-screen menus from fixture files and from key-value groups, then checks the resulting
 * menu_list, the root_menu index, the command sets, the media list and the printed diagnostics.
 * The describe helpers flatten each item to "kind id param text_key group_key member_key |
 * commands", so a whole menu compares as one vector of strings. The fixture replaces global state
 * in SetUp (one landing site, two languages, two programs, system key groups, saved modes) and
 * clears or restores it in TearDown. Each test calls build_onscreen_menus only after that setup,
 * and the result depends on it.
 */
#include "display/onscreen_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/seam.h"
#include "display/menu_items.h"
#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/key_groups.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/programs.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "scene/locations.h"
#include "script/command_handlers.h"
#include "script/menu_command_sets.h"
#include "script/switch_names.h"
#include "support/named_objects.h"
#include "support/scratch_directory.h"

namespace {

// Commas go only between parts; an empty vector gives an empty string.
std::string join(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ",") + part;
    return text;
}

// "id value" of a prepared command, read back through its concrete type.
std::string describe(const kvl_command_base& command) {
    // A parameter type not listed here yields "?", which surfaces in the failure text instead of
    // passing silently.
    if (const auto* c = dynamic_cast<const kvl_command<std::string>*>(&command))
        return std::to_string(c->id) + " " + c->value;
    if (const auto* c = dynamic_cast<const kvl_command<int>*>(&command))
        return std::to_string(c->id) + " " + std::to_string(c->value);
    if (const auto* c = dynamic_cast<const kvl_command<std::vector<std::string>>*>(&command))
        return std::to_string(c->id) + " " + join(c->value);
    // A mode_option prints as "mode/value", for example "19 5/2".
    if (const auto* c = dynamic_cast<const kvl_command<mode_option>*>(&command))
        return std::to_string(c->id) + " " + std::to_string(c->value.mode) + "/" +
               std::to_string(c->value.value);
    if (const auto* c = dynamic_cast<const kvl_command_no_param*>(&command)) return std::to_string(c->id);
    return "?";
}

// kind id param text_key group_key member_key | commands
std::string describe(const menu_item2& item) {
    // Empty group and member keys leave runs of spaces, which is why the expected rows end in "
    // |".
    std::string text = std::to_string(item.kind) + " " + std::to_string(item.id) + " " +
                       std::to_string(item.param) + " " + item.text_key + " " + item.group_key + " " +
                       item.member_key + " |";
    for (const auto& command : item.commands) text += " " + describe(*command);
    return text;
}

struct expected_menu {
    std::string key;
    std::vector<std::string> items;
};

class OnscreenMenus : public testing::Test {
  protected:
    // The single location is keyed HARBOUR and its label text is "Harbour", which is the text the
    // landing-site menu shows.
    void SetUp() override {
        saved_sites_ = location_list;
        location_list = {};
        location harbour;
        harbour.label_key = "LOCATION_LABEL_HARBOUR";
        location_list.append(harbour, "HARBOUR");
        set_ui_text("LOCATION_LABEL_HARBOUR", "Harbour");
        std::vector<language> languages(2);
        languages[0].name_key = "LANGUAGE_NAME_EN";
        languages[1].name_key = "LANGUAGE_NAME_JA";
        replace_language_list(languages);
        replace_program_list(std::vector<kvl_program>(2));
        rebuild_system_key_groups({});
        // Saved so tests can write mode_array directly; TearDown restores both values.
        saved_modes_ = {get_mode(ZOOM), get_mode(LANGUAGE)};
    }
    // Languages and programs are emptied rather than restored, and menu_list and the command sets
    // are cleared so the next build starts from nothing.
    void TearDown() override {
        location_list = saved_sites_;
        replace_language_list({});
        replace_program_list({});
        clear_ui_strings();
        menu_list.clear();
        menu_command_sets.clear();
        mode_array[ZOOM] = saved_modes_[0];
        mode_array[LANGUAGE] = saved_modes_[1];
    }
    static kvl_program fixture_program() {
        const std::string dir = std::string(KVL_FIXTURES_DIR) + "/ui/menus/";
        kvl_program program;
        // The middle file does not exist; the menus of the other two are still built, in file
        // order.
        program.menu_files = {dir + "a.menu", dir + "missing.menu", dir + "b.menu"};
        program.root_menu = "ROOT";
        return program;
    }

    // Object names take positions 3 and 4, which appear as the params of the Mars and Earth items,
    // for example "6 0 4 PLNT_MARS".
    named_scene_objects objects{{"", "", "", "PLNT_EARTH", "PLNT_MARS"}};
    vector_map<location, std::string> saved_sites_;
    std::vector<int> saved_modes_;
};

TEST_F(OnscreenMenus, TheFixtureBuildsTheExpectedList) {
    build_onscreen_menus(fixture_program(), "en");
    // The group's first member depends on the system key groups, so it is read rather than written
    // out.
    const std::string planets_first = *get_key_group("PLANET_ALL").begin();
    // The file menus come first in file order, then the generated program, language and
    // landing-site menus; the menus emptied by pruning are absent.
    const std::vector<expected_menu> expected = {
        {" with blanks ", {"0 0 0 MENU_CMD_EXIT_ALL   |"}},
        {"A",
         {"0 0 0 SET:ONE//TWO   |", "0 0 0 PLAIN : TWO :  THREE   |",
          "1 " + std::to_string(switch_id_of("GRID_HORIZONTAL_DISP")) +
              " 0 MENU_SW_HORIZON_COORD   | 11 GRID_HORIZONTAL_DISP",
          "3 0 0 PLNT_MARS   | 15 PLNT_MARS",
          "4 0 0 TOGGLE_TEXT MY_GROUP PLNT_MARS | 7 MY_GROUP,PLNT_MARS,PLNT_EARTH",
          "4 0 0 GROUP_TEXT MY_GROUP " + planets_first + " | 7 MY_GROUP,PLANET_ALL", "5 0 0 TOUR   |",
          "6 0 4 PLNT_MARS   | 40 4", "7 0 3 PLNT_EARTH   | 41 3", "8 0 0 HARBOUR   | 38 HARBOUR"}},
        {"B", {"1 0 0 MENU_SW_SUN_DISP   | 11 SUN_DISP", "2 5 2 MENU_ZOOM_2   | 19 5/2", "10 1 0 A   |"}},
        {"EMPTY", {}},
        {"default", {"0 0 0 BEFORE_ANY_HEADER   |"}},
        {"C", {"0 0 0 MY_SET   |"}},
        {"Root", {"10 2 0 B   |"}},
        {"MENU_PROGRAM", {"2 17 0 MENU_PROGRAM_0   | 19 17/0", "2 17 1 MENU_PROGRAM_1   | 19 17/1"}},
        {"MENU_LANGUAGE", {"2 18 0 LANGUAGE_NAME_EN   | 19 18/0", "2 18 1 LANGUAGE_NAME_JA   | 19 18/1"}},
        {"MENU_SELECT_LANDING_SITE", {"0 0 0 Harbour   | 38 HARBOUR"}},
    };
    // ASSERT keeps the index loop below from reading past the end.
    ASSERT_EQ(menu_list.size(), expected.size());
    for (size_t m = 0; m < expected.size(); ++m) {
        EXPECT_EQ(menu_list[m].key, expected[m].key) << m;
        std::vector<std::string> items;
        for (const menu_item2& item : menu_list[m].items) items.push_back(describe(item));
        EXPECT_EQ(items, expected[m].items) << expected[m].key;
        EXPECT_TRUE(menu_list[m].media_indices.empty());
    }
    // 6 is the index of "Root" in the list above.
    EXPECT_EQ(root_menu, 6) << "ROOT_MENU matches \"Root\" in any case";

    ASSERT_TRUE(menu_command_sets.contains("MENU_CMD_EXIT_ALL"));
    const command_list& exit_all = menu_command_sets.at("MENU_CMD_EXIT_ALL").commands;
    ASSERT_EQ(exit_all.size(), 1u);
    // The expected id and value differ from the built-in exit command, showing that the file's set
    // replaced it.
    EXPECT_EQ(describe(*exit_all.front()), "9 SUN_DISP") << "the file's set replaces the built-in one";
    // Still 36: the replacement adds no entry, and an empty set adds none.
    EXPECT_EQ(menu_command_sets.size(), 36u) << "a set without a command adds nothing";
}

// Every child item left names the menu at its position; menus emptied by pruning are gone and
// nothing names them.
TEST_F(OnscreenMenus, PruningLeavesOnlyLiveChildren) {
    build_onscreen_menus(fixture_program(), "en");
    for (const menu2& menu : menu_list) {
        EXPECT_NE(menu.key, "LONELY");
        EXPECT_NE(menu.key, "PARENT");
        for (const menu_item2& item : menu.items) {
            if (item.kind != CHILD_MENU) continue;
            // ASSERT guards the index on the next line.
            ASSERT_GE(item.id, 0);
            ASSERT_LT(item.id, int(menu_list.size()));
            EXPECT_EQ(menu_list[item.id].key, item.text_key);
        }
    }
}

TEST_F(OnscreenMenus, WithoutFilesOnlyTheGeneratedMenus) {
    // With no programs, no locations and an unreadable file, only the three generated menus
    // remain, so MENU_LANGUAGE is at index 1.
    replace_program_list({});
    location_list = {};
    kvl_program program;
    program.menu_files = {"/nonexistent/a.menu"};
    program.root_menu = "MENU_LANGUAGE";
    build_onscreen_menus(program, "en");
    ASSERT_EQ(menu_list.size(), 3u);
    EXPECT_EQ(menu_list[0].key, "MENU_PROGRAM");
    EXPECT_TRUE(menu_list[0].items.empty());
    EXPECT_TRUE(menu_list[2].items.empty());
    EXPECT_EQ(root_menu, 1);
    EXPECT_EQ(menu_command_sets.size(), 36u);
}

// A menu file that does not open or defines no menu gets one line; each line that makes no item, or
// an item that names a command set, a sequence or a menu that is not there, is named with its line.
// Its good items are built all the same.
TEST_F(OnscreenMenus, ABrokenMenuFileIsNamedLineByLine) {
    const scratch_directory scratch("kvl_broken_menus");
    // The literal is split so the hex escape ends after two digits instead of absorbing the
    // following letters.
    std::ofstream("junk.menu", std::ios::binary) << "\x7F"
                                                    "ELF\x01\x02\xFF\n\x00\x00 binary\n";
    std::ofstream("partly.menu") << "[MENU_X]\nITEM_COMMAND: MENU_CMD_EXIT_ALL\nNO_SUCH_ITEM: 1\n"
                                    "ITEM_COMMAND: NO_SUCH_SET\nSTART_SEQUENCE: NO_SUCH_SEQUENCE\n"
                                    "CHILD_MENU: MENU_LANGUAGE\nCHILD_MENU: MENU_NOWHERE\n"
                                    "<MENU_CMD_MINE>\nSetScale(foo)\nLeaveSubMode()\n";
    kvl_program program;
    program.menu_files = {"missing.menu", "junk.menu", "partly.menu"};
    // Diagnostics go to stderr and are compared whole, in order.
    testing::internal::CaptureStderr();
    build_onscreen_menus(program, "en");
    const std::string kinds =
        "CHANGE_LANDING_SITE, CHANGE_TARGET, CHANGE_VIEW_TARGET, CHILD_MENU, ITEM_COMMAND, ITEM_OPTION, "
        "ITEM_SWITCH, OPEN_MEDIA_FILE, START_SEQUENCE, TOGGLE_KEY, TOGGLE_SELECTION";
    // File-level lines come first and the line-9 command error precedes the line-3 item error;
    // after two item messages, the remaining ones are only counted in the summary line.
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(),
        "missing.menu: cannot be opened (No such file or directory): its menus are missing\n"
        "junk.menu: defines no menu (no [MENU_NAME] group)\n"
        "partly.menu:9: SetScale(foo): a number or a scale preset (10MKM, 1AU ... 10GLY) was expected\n"
        "partly.menu:3: NO_SUCH_ITEM: 1: no menu item kind is named \"NO_SUCH_ITEM\"; one of " +
            kinds +
            " was expected; no item is made\n"
            "partly.menu:4: ITEM_COMMAND: NO_SUCH_SET: no command set is named \"NO_SUCH_SET\" (in this "
            "file or the program's command files); the item does nothing\n"
            "partly.menu: 2 more lines like these passed over\n");
    const auto x =
        std::find_if(menu_list.begin(), menu_list.end(), [](const menu2& m) { return m.key == "MENU_X"; });
    ASSERT_NE(x, menu_list.end());
    EXPECT_EQ(x->items.size(), 4u) << "the exit item, the language menu and the two that name nothing";
    // Only one of the set's two lines became a command; the SetScale line with "foo" is the one
    // reported.
    EXPECT_EQ(menu_command_sets.at("MENU_CMD_MINE").commands.size(), 1u);
}

TEST_F(OnscreenMenus, TheCurrentOptionIsPreselected) {
    build_onscreen_menus(fixture_program(), "en");
    // MENU_LANGUAGE is second to last, just before the landing-site menu.
    const int languages = int(menu_list.size()) - 2;
    ASSERT_EQ(menu_list[languages].key, "MENU_LANGUAGE");
    mode_array[LANGUAGE] = 1;
    EXPECT_EQ(menu_current_option_index(languages), 1);
    mode_array[LANGUAGE] = 0;
    EXPECT_EQ(menu_current_option_index(languages), 0);
    mode_array[ZOOM] = 2;
    EXPECT_EQ(menu_current_option_index(2), 1) << "menu B: the ZOOM 2 item";
    mode_array[ZOOM] = 3;
    // With no matching item the index is 0, as it is for menu indices outside the list.
    EXPECT_EQ(menu_current_option_index(2), 0) << "no item holds the value";
    EXPECT_EQ(menu_current_option_index(-1), 0);
    EXPECT_EQ(menu_current_option_index(int(menu_list.size())), 0);
}

// Copies of an item share its prepared commands, and outlive the list they came from.
TEST_F(OnscreenMenus, CopiesShareTheirCommands) {
    build_onscreen_menus(fixture_program(), "en");
    const menu_item2 copy = menu_list[2].items[0];
    // Equal pointers show that the copy shares the command rather than cloning it.
    EXPECT_EQ(copy.commands.front(), menu_list[2].items[0].commands.front());
    // Rebuilding replaces menu_list, yet the copy's command still describes the old item.
    build_onscreen_menus(kvl_program{}, "en");
    EXPECT_EQ(describe(*copy.commands.front()), "11 SUN_DISP");
}

// A media line builds an ITEM_COMMAND item numbered by its media item, its text the description's
// menu title (not the display title); only images join the menu's image list, and a media file that
// cannot be read makes neither an item nor a media item.
TEST_F(OnscreenMenus, MediaLinesBuildCommandItems) {
    // The guard restores command_handlers when the test ends, so the collecting handler does not
    // outlive it.
    const seam_guard<command_handler_tables> handlers(command_handlers);
    const directory_slot saved_media = directories[DIR_MEDIA];
    set_directory(directories[DIR_MEDIA], KVL_FIXTURES_DIR "/display/media/");
    // Static so the captureless lambda can reach it; it is cleared first because it persists
    // across runs.
    static std::vector<std::string> strings_set;
    strings_set.clear();
    set_command_handler<std::vector<std::string>>(
        COMMAND_SET_STRINGS, [](const std::vector<std::string>& items) {
            strings_set.insert(strings_set.end(), items.begin(), items.end());
        });
    key_value_groups groups;
    groups.square_groups["M"] = {{"OPEN_MEDIA_FILE", "popup_by_language.med"},
                                 {"OPEN_MEDIA_FILE", "missing.med"},
                                 {"OPEN_MEDIA_FILE", "two_paths.med"},
                                 {"OPEN_MEDIA_FILE", "menu_title_only.med"}};
    build_menus_from_groups(groups, "ja");
    // Restored before any ASSERT, which would return early and leave the directory changed.
    directories[DIR_MEDIA] = saved_media;
    ASSERT_EQ(menu_list.size(), 1u);
    std::vector<std::string> items;
    for (const menu_item2& item : menu_list[0].items) items.push_back(describe(item));
    // Ids follow media items, so skipping missing.med numbers two_paths.med as 1.
    EXPECT_EQ(items, (std::vector<std::string>{"0 0 0 MEDIA_MENU_TITLE_KEY_0   | 72 popup_by_language.med",
                                               "0 1 0 MEDIA_MENU_TITLE_KEY_1   | 72 two_paths.med",
                                               "0 2 0 MEDIA_MENU_TITLE_KEY_2   | 72 menu_title_only.med"}));
    // Only the first description is an image; the second is a movie and stays out of the list.
    EXPECT_EQ(menu_list[0].media_indices, (std::vector<int>{0}));
    ASSERT_EQ(media_list.size(), 3u);
    EXPECT_EQ(media_list[0].title, "環");
    EXPECT_EQ(media_list[1].type, MEDIA_MOVIE);
    EXPECT_EQ(strings_set,
              (std::vector<std::string>{"MEDIA_MENU_TITLE_KEY_0: 環", "MEDIA_MENU_TITLE_KEY_1: Jupiter",
                                        "MEDIA_MENU_TITLE_KEY_2: Saturn rings"}));
    // Cleared here because TearDown leaves media_list alone.
    media_list.clear();
}

}  // namespace

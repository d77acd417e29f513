#include "net/program_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "display/menu_keyword_tables.h"
#include "display/onscreen_menus.h"
#include "formats/locks.h"
#include "formats/programs.h"
#include "formats/send_queue.h"
#include "formats/switch_ids.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "guides/subtitles.h"
#include "net/location_snapshots.h"
#include "net/table_snapshots.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "script/command_set_tables.h"
#include "script/list_commands.h"
#include "script/menu_command_sets.h"
#include "script/mode_check.h"
#include "script/mode_commands.h"
#include "script/switches.h"
#include "support/machine_role.h"
#include "support/named_objects.h"
#include "support/scratch_directory.h"
#include "support/state_engine.h"
#include "surface/skylines.h"

namespace {

using calls = std::vector<std::string>;

// Whether the controller had queued the programs and landing sites for the display machines, one
// after the other, before INIT ran (the command records of the load come before them).
void record_queued_snapshots() {
    const std::vector<uint8_t> queued = take_send_queue();
    kvl_archive expected;
    write_programs_record(expected);
    write_locations_record(expected);
    const std::vector<uint8_t> snapshots = archive_copy_bytes(expected);
    if (std::search(queued.begin(), queued.end(), snapshots.begin(), snapshots.end()) != queued.end())
        record_effect("programs and locations queued");
}

// Which INIT ran, the selection and landing site it found in force, and whether a frame could have
// been drawn meanwhile.
void record_init(const double& scale) {
    bool scene_free = false;
    std::thread other([&] {
        scene_free = scene_lock().try_lock();
        if (scene_free) scene_lock().unlock();
    });
    other.join();
    record_queued_snapshots();
    std::string seen = "INIT " + std::to_string(int(scale));
    for (const std::string& key : selected_keys()) seen += " " + key;
    seen += " at " + current_landing_site_key();
    if (scene_free) seen += " (scene lock free)";
    record_effect(seen);
}

// The argument of every "KEYWORD: argument" line of a menu file.
std::vector<std::string> menu_file_arguments(const std::string& path) {
    std::vector<std::string> arguments;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos && line.rfind("//", 0) != 0)
            arguments.push_back(line.substr(colon + 2));
    }
    return arguments;
}

const std::string default_data = std::string(KVL_SOURCE_DIR) + "/data/";

class ProgramLoad : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        saved_programs_ = directories[DIR_PROGRAMS];
        saved_spacecraft_ = directories[DIR_SPACECRAFT];
        take_send_queue();
        // The names of spacecraft and landing sites arrive as SetStrings commands.
        register_list_commands();
        set_command_handler<double>(COMMAND_SET_SCALE, record_init);
        clear_tables();
    }
    void TearDown() override {
        clear_tables();
        menu_list.clear();
        location_list = {};
        clear_ui_strings();
        replace_program_list({});
        replace_language_list({});
        directories[DIR_PROGRAMS] = saved_programs_;
        directories[DIR_SPACECRAFT] = saved_spacecraft_;
        state_engine_test::TearDown();
    }
    static void clear_tables() {
        for (int slot : {STATE_FILE_SLOT, PROGRAM_SLOT}) {
            clear_command_set_slot(slot);
            clear_sequence_slot(slot);
        }
    }
    // The fixture programs in languages "en" and "ja".
    static void use_fixture_programs() {
        set_directory(directories[DIR_PROGRAMS], std::string(KVL_FIXTURES_DIR) + "/ui/program");
        set_directory(directories[DIR_SPACECRAFT], std::string(KVL_FIXTURES_DIR) + "/ui/spacecraft");
        std::vector<language> languages(2);
        languages[0].lang_id = "en";
        languages[1].lang_id = "ja";
        replace_language_list(languages);
        read_programs_dat(directories[DIR_PROGRAMS], "en");
        ASSERT_EQ(program_count(), 2);
    }
    // The default data set's programs in its own languages.
    static void use_default_programs() {
        set_directory(directories[DIR_PROGRAMS], default_data + "program");
        set_directory(directories[DIR_SPACECRAFT], default_data + "spacecraft");
        directory_slot locale;
        set_directory(locale, default_data + "locale");
        load_languages(locale);
        read_programs_dat(directories[DIR_PROGRAMS], current_lang_id());
    }
    static calls location_keys() {
        calls keys;
        for (int i = 0; i < location_count(); ++i) keys.push_back(location_key_at(i));
        return keys;
    }

    directory_slot saved_programs_, saved_spacecraft_;
};

// "INIT" runs once the selection and the landing site are in force and before the menus are built,
// with the scene lock held throughout.
TEST_F(ProgramLoad, TheStartInItsOrder) {
    use_fixture_programs();
    const scoped_machine_role controller(machine_role::controller);
    start_program();
    EXPECT_EQ(take_effects(), (calls{"programs and locations queued", "INIT 1 PLNT_MARS at HARBOUR"}));
    EXPECT_TRUE(is_switch_on(SWITCH_SUN_DISP));
    EXPECT_EQ(ui_text("PROBE_A"), "Probe A");
    EXPECT_EQ(ui_text("PROBE_B"), "Probe B");
    EXPECT_EQ(location_keys(), (calls{"HARBOUR", "MINATO", "RIDGE"}));
    EXPECT_EQ(ui_text("LANDING_POS_NAME"), "Harbour");
    EXPECT_EQ(skyline_slot(0).file_name, "harbour_day.png") << "the site's skyline, set after the reset";
    ASSERT_FALSE(menu_list.empty());
    EXPECT_EQ(menu_list[0].key, "ROOT");
}

// A language change loads the same program again in the new language, without "INIT" and without
// landing at the program's initial site of that language (MINATO): the site, the point landed at
// on it, the time zone and the skylines stay, and only the site's name changes language.
TEST_F(ProgramLoad, ALanguageReloadRunsNoInit) {
    use_fixture_programs();
    start_program();
    take_effects();
    insert_selection_key("PLNT_EARTH");
    clear_all_switches();
    move_location_to(139.8f, 35.7f);
    const double zone = time_zone();
    set_time_zone(5.5);
    mode_array[LANGUAGE] = 1;
    reload_program_for_language();
    EXPECT_EQ(take_effects(), calls{});
    EXPECT_FALSE(is_switch_on(SWITCH_SUN_DISP));
    EXPECT_EQ(ui_text("PROBE_A"), "Probe A in the second language");
    EXPECT_EQ(location_keys(), (calls{"HARBOUR", "MINATO"})) << "the first file read replaced the list";
    EXPECT_EQ(current_landing_site_key(), "HARBOUR");
    EXPECT_EQ(ui_text("LANDING_POS_NAME"), "Harbour in the second language");
    EXPECT_FLOAT_EQ(current_location().longitude, 139.8f);
    EXPECT_FLOAT_EQ(current_location().latitude, 35.7f);
    EXPECT_EQ(time_zone(), 5.5);
    set_time_zone(zone);
    EXPECT_EQ(skyline_slot(0).file_name, "harbour_day.png");
    EXPECT_EQ(selected_keys(), calls{"PLNT_MARS"}) << "the selection comes from the files again";
}

// The new program's selection replaces whatever was selected; its "INIT" runs, unless the loaded
// state file holds one, which runs instead.
TEST_F(ProgramLoad, AChangeOfProgram) {
    use_fixture_programs();
    start_program();
    take_effects();
    mode_array[PROGRAM] = 1;
    change_program();
    EXPECT_EQ(take_effects(), calls{"INIT 2 PLNT_VENUS at SUMMIT"});
    EXPECT_EQ(location_keys(), calls{"SUMMIT"});

    kvl_command_set state_init;
    state_init.add_command(COMMAND_SET_SCALE, 9.0);
    store_command_set(STATE_FILE_SLOT, "INIT", state_init);
    change_program();
    const calls effects = take_effects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "INIT 9 PLNT_VENUS at SUMMIT"), effects.end());
    EXPECT_EQ(std::find(effects.begin(), effects.end(), "INIT 2 PLNT_VENUS at SUMMIT"), effects.end());
}

// The program change as a menu item on the timer thread chooses it (the PROGRAM mode, whose handler
// loads the program where it runs): the load runs there, with its "INIT".
TEST_F(ProgramLoad, OnTheTimerThread) {
    use_fixture_programs();
    std::thread timer_thread([] {
        set_mode_if_valid(PROGRAM, 1);
        change_program();
    });
    timer_thread.join();
    const calls effects = take_effects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "INIT 2 PLNT_VENUS at SUMMIT"), effects.end());
}

// The default data set: its program starts with the switches of the solar-system views on and the
// time at the present.
TEST_F(ProgramLoad, TheDefaultProgramStarts) {
    use_default_programs();
    start_program();
    for (const int id : {SWITCH_SUN_DISP, SWITCH_SUN_NAME, SWITCH_SUN_GLARE, SWITCH_PLANET_DISP,
                         SWITCH_PLANET_NAME, SWITCH_PLANET_ORBIT, SWITCH_SATELLITE_DISP,
                         SWITCH_SATELLITE_NAME, SWITCH_GROUND_DISP, SWITCH_GRID_HORIZONTAL_DISP})
        EXPECT_TRUE(is_switch_on(id)) << id;
    EXPECT_FALSE(is_switch_on(SWITCH_DEBUG_DISP));
    EXPECT_LT(std::abs(current_jd() - current_jd_tt()), 60.0 / 86400) << "within a minute of now";
    EXPECT_TRUE(is_selected("PLNT_EARTH"));
}

// The menus are built after "INIT" (the state file's, which wins over the program's), so the zoom
// menu preselects the value it set; ROOT_MENU "zoom" finds it in any case.
TEST_F(ProgramLoad, TheMenusShowWhatInitLeft) {
    use_fixture_programs();
    kvl_command_set state_init;
    state_init.add_command(COMMAND_SET_MODE, mode_option{ZOOM, 2});
    store_command_set(STATE_FILE_SLOT, "INIT", state_init);
    start_program();
    ASSERT_GE(menu_list.size(), 5u);
    EXPECT_EQ(menu_list[0].key, "ROOT");
    EXPECT_EQ(menu_list[1].key, "ZOOM");
    EXPECT_EQ(root_menu, 1);
    EXPECT_EQ(menu_current_option_index(1), 2);
    const calls effects = take_effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "INIT 1 PLNT_MARS at HARBOUR"), 0)
        << "the program's INIT did not run";
}

// A language change builds the menus again in the new language with the program titles rewritten.
TEST_F(ProgramLoad, ALanguageReloadRewritesTheProgramTitles) {
    use_fixture_programs();
    start_program();
    take_effects();
    mode_array[LANGUAGE] = 1;
    reload_program_for_language();
    const calls effects = take_effects();
    EXPECT_EQ(ui_text("MENU_PROGRAM_0"), "First menu, second language");
    EXPECT_EQ(std::find(effects.begin(), effects.end(), "INIT 1 PLNT_MARS at HARBOUR"), effects.end());
    const int programs = int(menu_list.size()) - 3;
    ASSERT_EQ(menu_list[programs].key, "MENU_PROGRAM");
    ASSERT_EQ(menu_list[programs].items.size(), 2u);
    EXPECT_EQ(menu_list[programs].items[0].text_key, "MENU_PROGRAM_0");
    EXPECT_EQ(menu_current_option_index(programs + 1), 1) << "the language menu shows the new language";
}

// A language change gives each caption the program's sets wrote the text the same place of the sets
// that ran gives it in the new language, as a start in that language would have (a set that never
// ran but writes the same text has no say); a text written in neither language, or by no set, stays.
// And back again.
TEST_F(ProgramLoad, ALanguageReloadTellsTheCaptionsInTheNewLanguage) {
    set_command_handler<std::vector<std::string>>(COMMAND_SET_SUBTITLE, cmd_set_subtitle);
    reset_subtitles();
    use_fixture_programs();
    start_program();
    run_command_set("CAPTIONS");
    // The sequence's second step, as it runs, and a text typed.
    for (const auto& command : sequence_tables[PROGRAM_SLOT].at("CAPTION_TOUR").steps.at(1).commands.commands)
        command->exec();
    cmd_set_subtitle({"WindowKey: Typed", "Text: The harbour"});
    struct caption {
        const char* window;
        const char* first;
        const char* second;
    };
    const caption captions[] = {
        {"Default", "The harbour", "The harbour in the second language"},
        {"Label", "Mars", "Mars in the second language"},
        {"Same", "The same in both", "The same in both"},
        {"Overridden", "Plain", "Plain, then its own in the second language"},
        {"Untold", "Only in the first language", "Only in the first language"},
        {"Tour", "The second step", "The second step in the second language"},
        {"Typed", "The harbour", "The harbour"},
    };
    for (const int language : {1, 0}) {
        mode_array[LANGUAGE] = language;
        reload_program_for_language();
        for (const caption& c : captions)
            EXPECT_EQ(subtitle_windows().at(c.window).text, language ? c.second : c.first)
                << c.window << " in language " << language;
    }
    EXPECT_EQ(subtitle_windows().at("Label").type, SUBTITLE_OBJECT_LABEL) << "only the text changes";
    reset_subtitles();
}

// With no program listed the load still builds the three generated menus and empties the skylines,
// and the landing site stays.
TEST_F(ProgramLoad, AnEmptyProgramsListStillBuildsTheGeneratedMenus) {
    replace_program_list({});
    set_skyline_slot("day.png", 10, 0, 0);
    const std::string site = current_landing_site_key();
    start_program();
    ASSERT_EQ(menu_list.size(), 3u);
    EXPECT_EQ(menu_list[0].key, "MENU_PROGRAM");
    EXPECT_TRUE(skyline_slot(0).clear_pending) << "the day skyline is to be emptied";
    EXPECT_FALSE(skyline_slot(0).load_pending);
    EXPECT_EQ(current_landing_site_key(), site);
}

// A program whose command file is missing, empty or junk, or a list with no program at all, starts
// the built-in view (the present sky with the Sun, planets, stars, ground and air) with a line that
// says so, after the line that names the faulty file: never a black window without a word.
TEST_F(ProgramLoad, WithoutAnInitTheBuiltInViewStartsAndSaysSo) {
    const scratch_directory scratch("kvl_program_without_init");
    set_directory(directories[DIR_PROGRAMS], ".");
    const std::string kvd = make_path(directories[DIR_PROGRAMS], "show.kvd");
    const std::string list = make_path(directories[DIR_PROGRAMS], "programs.dat");
    std::ofstream("show.def") << "[en]\nTITLE: Show\nCOMMAND_DEF_FILE: show.kvd\n";
    std::ofstream("empty.kvd") << "";
    std::ofstream("junk.kvd", std::ios::binary) << std::string(300, '\xFF') << "\n\x01\x02((";
    const std::string no_init =
        "The program \"Show\" defines no INIT command set: the built-in default view is shown\n";
    const struct {
        const char* what;
        const char* programs_dat;
        const char* kvd;  // copied to show.kvd; none when null
        std::vector<std::string> lines;
    } cases[] = {
        {"no command file",
         "show.def\n",
         nullptr,
         {kvd + ": No such file or directory: the program's command sets in it are missing\n", no_init}},
        {"an empty command file",
         "show.def\n",
         "empty.kvd",
         {kvd + ": the file is empty: it defines no command set\n", no_init}},
        {"a junk command file",
         "show.def\n",
         "junk.kvd",
         {kvd + ": no line of it starts a command set or sequence that holds a command: it defines none\n",
          no_init}},
        {"an empty programs.dat",
         "",
         nullptr,
         {list + ": it lists no program definition file: there is no program to start\n",
          "There is no program to start: the built-in default view is shown\n"}},
        {"programs.dat of junk",
         "\xFF\xFE\x01junk\nshow.def\n",
         "empty.kvd",
         {list + ": 1 record dropped of 2; the first: \"\\xFF\\xFE\\x01junk\" does not open: the name is no "
                 "UTF-8 text\n",
          kvd + ": the file is empty: it defines no command set\n", no_init}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_tables();
        std::filesystem::remove("show.kvd");
        if (c.kvd) std::filesystem::copy_file(c.kvd, "show.kvd");
        std::ofstream("programs.dat") << c.programs_dat;
        for (const int id : {SWITCH_SUN_DISP, SWITCH_PLANET_DISP, SWITCH_STAR_DISP, SWITCH_GROUND_DISP})
            set_switch_bit(id, false);
        testing::internal::CaptureStderr();
        read_programs_dat(directories[DIR_PROGRAMS], "en");
        start_program();
        const std::string printed = testing::internal::GetCapturedStderr();
        size_t at = 0;
        for (const std::string& line : c.lines) {
            at = printed.find(line, at);
            EXPECT_NE(at, std::string::npos) << "missing, or out of order: " << line << "\nin\n" << printed;
        }
        for (const int id : {SWITCH_SUN_DISP, SWITCH_PLANET_DISP, SWITCH_STAR_DISP, SWITCH_GROUND_DISP})
            EXPECT_TRUE(is_switch_on(id)) << id;
        EXPECT_EQ(get_mode(ATMOSPHERE), 2) << "the air, lit by the Sun";
        EXPECT_LT(std::abs(current_jd() - current_jd_tt()), 60.0 / 86400) << "within a minute of now";
    }
}

// Program changes on one thread while another walks the menus as their drawing does, under the
// scene lock: neither sees a menu or a command half replaced.
TEST_F(ProgramLoad, MenusDrawnDuringProgramChanges) {
    use_fixture_programs();
    start_program();
    std::atomic<bool> done = false;
    std::thread loader([&] {
        for (int n = 0; n < 20; ++n) {
            mode_array[PROGRAM] = n % 2;
            change_program();
        }
        done = true;
    });
    size_t seen = 0;
    for (int frame = 0; frame < 1000; ++frame) {
        const std::lock_guard lock(scene_lock());
        for (const menu2& menu : menu_list)
            for (const menu_item2& item : menu.items) seen += item.text_key.size() + item.commands.size();
    }
    loader.join();
    EXPECT_TRUE(done);
    EXPECT_GT(seen, 0u);
}

// The default program's menu file: every line resolves (object keys aside, which need the loaded
// bodies), and the root menu leads to the generated menus.
TEST_F(ProgramLoad, TheDefaultProgramsMenus) {
    use_default_programs();
    // Every name of the menus is an object of the scene.
    const named_scene_objects objects(menu_file_arguments(default_data + "program/universe.menu"));
    start_program();

    ASSERT_LT(root_menu, int(menu_list.size()));
    EXPECT_EQ(menu_list[root_menu].key, "MENU_ROOT");
    FILE* file = fopen((default_data + "program/universe.menu").c_str(), "r");
    ASSERT_NE(file, nullptr);
    key_value_groups groups;
    read_key_value_groups(file, groups);
    fclose(file);
    std::set<int> kinds;
    for (const auto& [name, lines] : groups.square_groups) {
        const auto menu =
            std::find_if(menu_list.begin(), menu_list.end(), [&](const menu2& m) { return m.key == name; });
        ASSERT_NE(menu, menu_list.end()) << name;
        EXPECT_EQ(menu->items.size(), lines.size()) << name;
        for (const menu_item2& item : menu->items) {
            kinds.insert(item.kind);
            if (item.kind == CHILD_MENU) {
                EXPECT_EQ(menu_list[item.id].key, item.text_key);
            }
        }
    }
    // The views fly to their bodies through command sets, since a bare target change keeps a far scale.
    EXPECT_EQ(kinds.size(), 9u) << "every kind but the media item (an ITEM_COMMAND) and the target change";
    EXPECT_TRUE(menu_command_sets.contains("MENU_CMD_BACK_TO_START"));
    const int sites = int(menu_list.size()) - 1;
    EXPECT_EQ(menu_list[sites].key, "MENU_SELECT_LANDING_SITE");
    EXPECT_GE(menu_list[sites].items.size(), 2u);
}

}  // namespace

/*
 * Checks the program load sequence through fakes that record each side effect as a text line in
 * call order, so a test asserts the exact order of spacecraft names, skylines, location files,
 * landing site, INIT and the menu and label rebuilds. INIT is recognised by its scale command,
 * whose handler also records the selection in force and whether another thread could take the
 * scene lock at that moment. Tests cover the first start, a reload for another language, a change
 * of program, the same change reached through the PROGRAM mode on another thread, and the shipped
 * data set. The fixture swaps the programs and spacecraft directories and restores them, and
 * clears the state-file and program tables on both sides of each test.
 */
#include "ui/program_load.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "formats/locks.h"
#include "formats/programs.h"
#include "formats/switch_ids.h"
#include "gfx/languages.h"
#include "script/command_services.h"
#include "script/command_set_tables.h"
#include "script/mode_commands.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

using calls = std::vector<std::string>;

// With no slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole string comes back.
std::string file_name_of(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

// Each fake only records a line; the location fake keeps the file name alone so the expected lines
// do not depend on the fixtures path.
void install_load_fakes() {
    program_load_calls = {
        .load_spacecraft_names =
            [](const directory_slot&, const std::string& file, const std::string& lang_id) {
                record_effect("spacecraft names " + file + " " + lang_id);
            },
        .reset_skyline_slots = [] { record_effect("skylines reset"); },
        .start_location_files = [] { record_effect("locations start"); },
        .load_location_file =
            [](const std::string& path, const std::string& lang_id) {
                record_effect("locations " + file_name_of(path) + " " + lang_id);
            },
        .set_landing_site = [](const std::string& key) { record_effect("landing site " + key); },
        .archive_programs_and_locations = [] { record_effect("programs and locations queued"); },
        .build_onscreen_menus = [](const std::string& lang_id) { record_effect("menus " + lang_id); },
    };
    command_effect_calls.update_star_name_strings = [] { record_effect("star names"); };
    command_effect_calls.rebuild_small_object_name_labels = [] { record_effect("minor-body labels"); };
    command_effect_calls.rebuild_globular_cluster_name_labels = [] { record_effect("cluster labels"); };
    command_effect_calls.rebuild_galaxy_name_labels = [] { record_effect("galaxy labels"); };
    command_effect_calls.remove_small_object_orbits = [] { record_effect("minor-body orbits removed"); };
    command_effect_calls.build_small_object_orbits = [] { record_effect("minor-body orbits built"); };
}

// Which INIT ran, what it found in force, and whether a frame could have been drawn meanwhile.
void record_init(const double& scale) {
    bool scene_free = false;
    // The lock is tried from a separate thread, so a lock held by the loading thread shows as
    // taken; the join comes before anything is recorded.
    std::thread other([&] {
        scene_free = scene_lock().try_lock();
        if (scene_free) scene_lock().unlock();
    });
    other.join();
    // int truncates, so a scale of 9.0 reads as "INIT 9".
    std::string seen = "INIT " + std::to_string(int(scale));
    for (const std::string& key : selected_keys()) seen += " " + key;
    if (scene_free) seen += " (scene lock free)";
    record_effect(seen);
}

class ProgramLoad : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        saved_programs_ = directories[DIR_PROGRAMS];
        saved_spacecraft_ = directories[DIR_SPACECRAFT];
        install_load_fakes();
        // The scale command marks INIT: whatever command set runs it is recorded with the value it
        // carried.
        set_command_handler<double>(COMMAND_SET_SCALE, record_init);
        // Clears leftovers from earlier tests, and TearDown clears this test's tables again.
        clear_tables();
    }
    void TearDown() override {
        clear_tables();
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
        // Reads the program list in "en"; the assert stops the test at once if the fixtures do not
        // give two programs.
        read_programs_dat(directories[DIR_PROGRAMS], "en");
        ASSERT_EQ(program_count(), 2);
    }
    // What every load does after INIT's place, in order.
    static calls menus_and_rebuilds(const std::string& lang_id) {
        // Every expected list below ends with these seven lines, in this order.
        return {"menus " + lang_id,       "star names",    "minor-body labels",
                "cluster labels",         "galaxy labels", "minor-body orbits removed",
                "minor-body orbits built"};
    }
    // Takes the first list by value, so the caller's list is left as it was.
    static calls concat(calls a, const calls& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    // Constructed with the fixture, before SetUp installs the fakes into the same service tables.
    seam_guard<program_load_services> load_services{program_load_calls};
    seam_guard<command_effect_services> command_effects{command_effect_calls};
    directory_slot saved_programs_, saved_spacecraft_;
};

// "INIT" runs once the selection and the landing site are in force and before the menus are built,
// with the scene lock held throughout.
TEST_F(ProgramLoad, TheStartInItsOrder) {
    use_fixture_programs();
    const scoped_machine_role controller(machine_role::controller);
    start_program();
    // No line carries "(scene lock free)", so the lock was held while INIT ran.
    EXPECT_EQ(take_effects(),
              concat({"spacecraft names probe_a.def en", "spacecraft names probe_b.def en", "skylines reset", "locations start",
                      "locations sites_a.json en", "locations sites_b.json en", "landing site HARBOUR",
                      "programs and locations queued", "INIT 1 PLNT_MARS"},
                     menus_and_rebuilds("en")));
    EXPECT_TRUE(is_switch_on(SWITCH_SUN_DISP));
}

// A language change loads the same program again in the new language, without "INIT".
TEST_F(ProgramLoad, ALanguageReloadRunsNoInit) {
    use_fixture_programs();
    start_program();
    take_effects();
    // The selection and switches are changed first, so the test can see which of them the reload
    // puts back.
    insert_selection_key("PLNT_EARTH");
    clear_all_switches();
    // Index 1 in the fixture's language list is "ja".
    mode_array[LANGUAGE] = 1;
    reload_program_for_language();
    EXPECT_EQ(take_effects(), concat({"spacecraft names probe_a.def ja", "spacecraft names probe_b.def ja",
                                      "skylines reset", "locations start", "locations sites_a.json ja", "landing site MINATO"},
                                     menus_and_rebuilds("ja")));
    EXPECT_FALSE(is_switch_on(SWITCH_SUN_DISP));
    EXPECT_EQ(selected_keys(), calls{"PLNT_MARS"}) << "the selection comes from the files again";
}

// The new program's selection replaces whatever was selected; its "INIT" runs, unless the loaded
// state file holds one, which runs instead.
TEST_F(ProgramLoad, AChangeOfProgram) {
    use_fixture_programs();
    start_program();
    take_effects();
    // Index 1 picks the second program of the fixture list.
    mode_array[PROGRAM] = 1;
    change_program();
    EXPECT_EQ(take_effects(), concat({"spacecraft names probe_a.def en", "spacecraft names probe_b.def en",
                                      "skylines reset", "locations start", "landing site SUMMIT", "INIT 2 PLNT_VENUS"},
                                     menus_and_rebuilds("en")));

    kvl_command_set state_init;
    state_init.add_command(COMMAND_SET_SCALE, 9.0);
    // A state-file INIT with scale 9 makes the state file's INIT show as "INIT 9" instead of the
    // program's "INIT 2".
    store_command_set(STATE_FILE_SLOT, "INIT", state_init);
    change_program();
    const calls effects = take_effects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "INIT 9 PLNT_VENUS"), effects.end());
    EXPECT_EQ(std::find(effects.begin(), effects.end(), "INIT 2 PLNT_VENUS"), effects.end());
}

// The program change reached through the PROGRAM mode, as a menu item on the timer thread would
// choose it: the load runs there, with its "INIT".
TEST_F(ProgramLoad, ThroughTheProgramMode) {
    use_fixture_programs();
    // The mode's state effect is wired to the real change_program, so the whole load runs on the
    // thread that picks the option.
    state_effect_calls.change_program = change_program;
    std::thread timer_thread([] { exec_mode_option(PROGRAM, 1); });
    timer_thread.join();
    const calls effects = take_effects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), "INIT 2 PLNT_VENUS"), effects.end());
    // The redraw is recorded after the load's other effects.
    EXPECT_EQ(effects.back(), "redraw");
}

// The default data set: its program starts with the switches of the solar-system views on and the
// time at the present.
TEST_F(ProgramLoad, TheDefaultProgramStarts) {
    // Uses the data set in the source tree instead of the fixtures.
    const std::string data = std::string(KVL_SOURCE_DIR) + "/data/";
    set_directory(directories[DIR_PROGRAMS], data + "program");
    set_directory(directories[DIR_SPACECRAFT], data + "spacecraft");
    directory_slot locale;
    set_directory(locale, data + "locale");
    load_languages(locale);
    read_programs_dat(directories[DIR_PROGRAMS], current_lang_id());
    start_program();
    for (const int id : {SWITCH_SUN_DISP, SWITCH_SUN_NAME, SWITCH_SUN_GLARE, SWITCH_PLANET_DISP,
                         SWITCH_PLANET_NAME, SWITCH_PLANET_ORBIT, SWITCH_SATELLITE_DISP,
                         SWITCH_SATELLITE_NAME, SWITCH_GROUND_DISP, SWITCH_GRID_HORIZONTAL_DISP})
        EXPECT_TRUE(is_switch_on(id)) << id;
    EXPECT_FALSE(is_switch_on(SWITCH_DEBUG_DISP));
    // 60 / 86400 is one minute in days.
    EXPECT_LT(std::abs(current_jd() - current_jd_tt()), 60.0 / 86400) << "within a minute of now";
    EXPECT_TRUE(is_selected("PLNT_EARTH"));
}

}  // namespace

/*
 * Tests switching the interface language against a fixture locale: choosing a language from the
 * settings code, reading programs in it, replacing texts and font faces, refusing indexes outside
 * the list, and waiting for a frame being drawn. SetUp zeroes every mode, empties strings,
 * languages and programs, sets the language setting to "en" and starts FreeType. TearDown empties
 * them again and sets the setting to "Default". SetUp also installs a handler that records each
 * requested text-page load in text_file_loads instead of reading files, so tests can check which
 * language indexes were loaded.
 */
#include "script/language_switch.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_context_setup.h"
#include "gfx/gl_font.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "script/command_handlers.h"
#include "script/list_commands.h"
#include "support/command_effects.h"

namespace {

directory_slot fixture_slot(const char* folder) {
    directory_slot slot;
    set_directory(slot, std::string(KVL_FIXTURES_DIR) + "/" + folder);
    return slot;
}

// Family names of the glyph font's faces, in priority order.
std::vector<std::string> face_families() {
    const std::lock_guard lock(font_lock());
    std::vector<std::string> families;
    // Each face's FreeType family name is copied out, keeping the glyph font's order.
    for (FT_Face face : glyph_font.faces) families.emplace_back(face->family_name);
    return families;
}

// The language index of every text-page load the switch asked for.
std::vector<int> text_file_loads;

class LanguageSwitch : public command_engine_test {
  protected:
    const directory_slot locale = fixture_slot("gfx/locale");
    const directory_slot programs = fixture_slot("app/program");

    void SetUp() override {
        command_engine_test::SetUp();
        text_file_loads.clear();
        set_command_handler<int>(COMMAND_LOAD_TEXT_FILES,
                                 [](const int& index) { text_file_loads.push_back(index); });
        // Modes left by earlier tests are zeroed before each test.
        for (auto& mode : mode_array) mode = 0;
        clear_ui_strings();
        replace_language_list({});
        replace_program_list({});
        global_settings.system.language = "en";
        ASSERT_TRUE(init_freetype());
    }
    void TearDown() override {
        release_font_faces();
        clear_ui_strings();
        replace_language_list({});
        replace_program_list({});
        global_settings.system.language = "Default";
        command_engine_test::TearDown();
    }
};

TEST_F(LanguageSwitch, SettingsCodeChoosesTheLanguage) {
    load_languages(locale);
    const struct {
        const char* setting;
        int expected;
    } cases[] = {{"QB", 1}, {"qa", 0}, {"zz", 0}, {"qb", 1}, {"", 0}};
    for (const auto& c : cases) {
        global_settings.system.language = c.setting;
        select_language_by_code(locale);
        EXPECT_EQ(current_language_index(), c.expected) << c.setting;
        // The greeting shows that the string table changed together with the index.
        EXPECT_EQ(ui_text("GREETING"), c.expected == 1 ? "Salute" : "Hello") << c.setting;
    }
}

TEST_F(LanguageSwitch, StartUpReadsTheProgramsInTheChosenLanguage) {
    global_settings.system.language = "QB";
    load_languages(locale);
    select_language_by_code(locale);
    read_programs_dat(programs, current_lang_id());
    add_program_menu_texts();
    // Although the setting holds "QB", the current language id reads "qb".
    EXPECT_EQ(current_lang_id(), "qb");
    ASSERT_EQ(program_count(), 2);
    EXPECT_EQ(get_program(0).title, "Beta title A");
    EXPECT_EQ(get_program(1).title, "Beta title C");
    // The program menu texts come after the string tables.
    EXPECT_EQ(ui_text("MENU_PROGRAM_0"), "Beta menu A");
    EXPECT_EQ(ui_text("MENU_PROGRAM_1"), "Beta menu C");
}

TEST_F(LanguageSwitch, SwitchChangesTextsFontsNamesAndPrograms) {
    load_languages(locale);
    ASSERT_TRUE(apply_language(locale, 0));
    read_programs_dat(programs, current_lang_id());
    add_program_menu_texts();
    EXPECT_EQ(ui_text("GREETING"), "Hello");
    EXPECT_EQ(ui_text("FAREWELL"), "Goodbye");
    EXPECT_EQ(ui_text("SHARED"), "in every language");
    EXPECT_EQ(ui_text("LANG_ALPHA"), "Alpha");
    EXPECT_EQ(ui_text("LANG_BETA"), "Beta");
    EXPECT_EQ(ui_text("DLG_ABOUT_TITLE"), "About Kovalu");
    EXPECT_EQ(ui_text("MENUB_HELP_ABOUT"), "100% Kovalu");
    EXPECT_EQ(ui_text("DLG_MB_EXIT_QUERY"), "%n%s%s");  // a hostile format is shown, not used
    const std::vector<std::string> alpha_faces = face_families();
    ASSERT_EQ(alpha_faces.size(), 4u);  // NoSuchFont.ttf does not load
    EXPECT_EQ(alpha_faces[0], "DejaVu Sans");
    EXPECT_EQ(alpha_faces[2], "DejaVu Sans Mono");
    EXPECT_EQ(get_program(0).title, "Title A");

    ASSERT_TRUE(apply_language(locale, 1));
    reload_program_definitions(programs, current_lang_id());
    add_program_menu_texts();
    EXPECT_EQ(current_language_index(), 1);
    EXPECT_EQ(ui_text("GREETING"), "Salute");
    // The second language has no text for FAREWELL, and the lookup then returns the key itself.
    EXPECT_EQ(ui_text("FAREWELL"), "FAREWELL");
    // Language names are given by the current language, so Alpha's name changes while Beta keeps
    // its own.
    EXPECT_EQ(ui_text("LANG_ALPHA"), "Alpha as Beta names it");
    EXPECT_EQ(ui_text("LANG_BETA"), "Beta");
    EXPECT_EQ(ui_text("DLG_ABOUT_TITLE"), "DLG_ABOUT_TITLE_FMT");
    const std::vector<std::string> beta_faces = face_families();
    ASSERT_EQ(beta_faces.size(), 2u);
    EXPECT_EQ(beta_faces[0], "DejaVu Serif");
    EXPECT_EQ(get_program(0).title, "Beta title A");
    EXPECT_EQ(ui_text("MENU_PROGRAM_1"), "Beta menu C");
    // Each successful apply asked for one text-page load with its own index, in the order applied.
    EXPECT_EQ(text_file_loads, (std::vector<int>{0, 1}));
    EXPECT_FALSE(language_switch_in_progress());
}

TEST_F(LanguageSwitch, IndexOutsideTheListChangesNothing) {
    load_languages(locale);
    ASSERT_TRUE(apply_language(locale, 1));
    const std::vector<std::string> before = ui_string_items();
    // An index equal to the count and a negative index both return false. The unchanged strings,
    // the index still 1 and the single recorded load show that neither refusal did anything.
    EXPECT_FALSE(apply_language(locale, 2));
    EXPECT_FALSE(apply_language(locale, -1));
    EXPECT_EQ(ui_string_items(), before);
    EXPECT_EQ(current_language_index(), 1);
    EXPECT_EQ(text_file_loads.size(), 1u);
}

// A switch from another thread waits for the frame being drawn and keeps the flag up meanwhile.
TEST_F(LanguageSwitch, SwitchWaitsForTheFrameInProgress) {
    load_languages(locale);
    ASSERT_TRUE(apply_language(locale, 0));
    // While this flag stays true the switcher thread must wait, so it models a frame being drawn.
    render_in_progress = true;
    std::thread switcher([this] { apply_language(locale, 1); });
    while (!language_switch_in_progress()) std::this_thread::yield();
    // The pause gives the switcher time to change the texts if it were not waiting; the greeting
    // still reading Hello shows it waited.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ui_text("GREETING"), "Hello");
    render_in_progress = false;
    switcher.join();
    // Once the frame flag drops the switch completes, and after join the flag it raised is down
    // again.
    EXPECT_EQ(ui_text("GREETING"), "Salute");
    EXPECT_FALSE(language_switch_in_progress());
}

TEST_F(LanguageSwitch, AnEmptyListSetsNoText) {
    // No languages were loaded here, so selecting by code finds nothing: no strings are set and no
    // load is asked for.
    select_language_by_code(locale);
    EXPECT_EQ(ui_string_count(), 0);
    EXPECT_TRUE(text_file_loads.empty());
}

}  // namespace

// The default data set in data/: both languages load with their fonts, give a text for the same
// keys, and read the default program.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>

#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/font_faces.h"
#include "gfx/gl_font.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "script/language_switch.h"
#include "script/list_commands.h"
#include "support/command_effects.h"

namespace {

// Points a slot at the shipped data folder under the source tree, not at test fixtures.
directory_slot data_slot(const char* folder) {
    directory_slot slot;
    set_directory(slot, std::string(KVL_SOURCE_DIR) + "/data/" + folder);
    return slot;
}

// A set ignores order, so two languages' tables compare equal when they hold the same keys.
std::set<std::string> ui_keys() {
    std::set<std::string> keys;
    for (int i = 0; i < ui_string_count(); ++i) keys.insert(ui_key_at(i));
    return keys;
}

size_t face_count() {
    // The font lock is taken before the glyph font's face list is counted.
    const std::lock_guard lock(font_lock());
    return glyph_font.faces.size();
}

class DefaultLocale : public command_engine_test {};

TEST_F(DefaultLocale, BothLanguagesCoverTheSameKeysWithTheirFonts) {
    // A handler that does nothing takes the place of the text-page load, so applying a language
    // reads no text files.
    set_command_handler<int>(COMMAND_LOAD_TEXT_FILES, [](const int&) {});
    ASSERT_TRUE(init_freetype());
    const directory_slot locale = data_slot("locale");
    const directory_slot programs = data_slot("program");
    load_languages(locale);
    ASSERT_EQ(language_count(), 2);
    EXPECT_EQ(language_list()[0].iso639, "en");

    ASSERT_TRUE(apply_language(locale, 0));
    read_programs_dat(programs, current_lang_id());
    // Program menu texts are added before the keys are collected, so they count in the key
    // comparison.
    add_program_menu_texts();
    const std::set<std::string> english = ui_keys();
    EXPECT_EQ(face_count(), language_list()[0].fonts.size());
    EXPECT_EQ(ui_text("DLG_ABOUT_TITLE"), "About Kovalu");
    EXPECT_EQ(ui_text("LOADING_COMPLETED"), "Ready.");
    EXPECT_EQ(get_program(0).title, "Journey through the Universe");

    ASSERT_TRUE(apply_language(locale, 1));
    reload_program_definitions(programs, current_lang_id());
    add_program_menu_texts();
    // The second language, with its program menu texts, must hold exactly the English keys, no
    // fewer and no more.
    EXPECT_EQ(ui_keys(), english);
    EXPECT_EQ(face_count(), language_list()[1].fonts.size());
    EXPECT_EQ(ui_text("DLG_ABOUT_TITLE"), "Kovaluについて");
    EXPECT_EQ(ui_text("LANG_JAPANESE"), "日本語");
    EXPECT_EQ(get_program(0).title, "宇宙の旅");

    // Empties the shared font, string, language and program state so later tests start clean.
    release_font_faces();
    clear_ui_strings();
    replace_language_list({});
    replace_program_list({});
}

}  // namespace

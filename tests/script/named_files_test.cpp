// The selection files that a program names, and the files that a language file names, are read
// through the one opener: a FIFO, a device, a folder, a file over the limit of its kind or one that
// cannot be read is named at once (for a language's file, with the language file's line and key)
// and gives nothing; nothing waits or reads without end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "formats/command_ids.h"
#include "formats/paths.h"
#include "gfx/font_faces.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "script/command_handlers.h"
#include "script/language_switch.h"
#include "script/language_texts.h"
#include "script/selection_files.h"
#include "support/command_effects.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"

namespace {

TEST(NamedFiles, SelectionFilesAreReadOnlyFromRegularFilesWithinTheLimit) {
    const scratch_directory scratch("kvl_script_named_files");
    for (const unusable_read& r :
         read_unusable_files(scratch.path(), "", ".dat", TEXT_FILE,
                             [](const std::string& path) { EXPECT_FALSE(read_selection_file_path(path)); })) {
        EXPECT_TRUE(r.at_once) << r.file.name << ": the selection file waited";
        EXPECT_EQ(r.printed, "Cannot open " + r.path + ": " + r.file.why +
                                 ": its objects are not offered for selection\n");
    }
}

class LanguageFiles : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        set_command_handler<int>(COMMAND_LOAD_TEXT_FILES, load_language_texts_command);
        saved_locale_ = directories[DIR_LOCALE];
        ASSERT_TRUE(init_freetype());
    }
    void TearDown() override {
        release_font_faces();
        clear_ui_strings();
        replace_language_list({});
        language_texts = {};
        directories[DIR_LOCALE] = saved_locale_;
        command_engine_test::TearDown();
    }

    // The language of "test.lang" in `locale`, whose line 3 names `name` under `key`, switched to.
    static void switch_to_language_naming(const directory_slot& locale, const char* key,
                                          const std::string& name) {
        for (const char* file : {"languages.dat", "test.lang"}) std::filesystem::remove(file);
        std::ofstream("languages.dat") << "test.lang\n";
        std::ofstream("test.lang") << "NAME: Test\nISO639: en\n" << key << ": " << name << "\n";
        load_languages(locale);
        ASSERT_TRUE(apply_language(locale, 0));
    }

  private:
    directory_slot saved_locale_;
};

// Each file key of a language file naming what no reader may wait on or take whole: the switch to
// the language names each once, with the line and key that named it, and keeps what it had without.
TEST_F(LanguageFiles, WhatALanguageNamesIsReadOnlyFromRegularFilesWithinTheirLimit) {
    const scratch_directory scratch("kvl_script_named_language_files");
    // The language files are written as the reader of the unreadable file, who must be able to.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::all);
    directory_slot locale;
    set_directory(locale, scratch.path().string() + "/");
    directories[DIR_LOCALE] = locale;
    const std::string lang = scratch.path().string() + "/test.lang";
    const struct {
        const char* key;
        const file_kind& kind;
        const char* lacking;
        bool by_path;  // named by its path, not within the locale directory
    } keys[] = {
        {"STRINGS", TEXT_FILE, "its texts show as their keys", false},
        {"CAUTION_TEXT", TEXT_FILE, "the caution page is not shown", false},
        {"END_CREDITS", TEXT_FILE, "the end credits are not shown", false},
        {"FONT", FONT_FILE, "the texts take the language's other fonts", true},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        for (const unusable_read& r : read_unusable_files(
                 scratch.path(), std::string(k.key) + "_", ".txt", k.kind, [&](const std::string& path) {
                     switch_to_language_naming(
                         locale, k.key, k.by_path ? path : std::filesystem::path(path).filename().string());
                 })) {
            EXPECT_TRUE(r.at_once) << r.file.name << ": the language switch waited";
            EXPECT_EQ(r.printed, lang + ":3: " + k.key + ": Cannot open " + r.path + ": " + r.file.why +
                                     ": " + k.lacking + "\n");
            EXPECT_FALSE(language_texts.caution_loaded || language_texts.credits_loaded);
            EXPECT_EQ(ui_text("GREETING"), "GREETING");
        }
    }
    // A caution text that is not there is named too; a font that is not there is simply not used.
    const struct {
        const char* key;
        std::string printed;
    } missing[] = {
        {"CAUTION_TEXT", lang + ":3: CAUTION_TEXT: Cannot open " + scratch.path().string() +
                             "/missing.txt: No such file or directory: the caution page is not shown\n"},
        {"FONT", ""},
    };
    for (const auto& m : missing) {
        testing::internal::CaptureStderr();
        switch_to_language_naming(locale, m.key, "missing.txt");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), m.printed) << m.key;
    }
}

}  // namespace

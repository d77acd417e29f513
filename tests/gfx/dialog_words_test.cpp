// The words handed to the platform's boxes, file dialogs and calendar are those of the default data
// set's string table of the language in use; built-in English stands in only before any is read.
#include "gfx/dialog_words.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "gfx/ui_strings.h"
#include "support/scoped_env.h"
#include "support/ui_language.h"

namespace {

struct language_words {
    const char* language;
    message_box_words box;
    std::array<const char*, 4> file;  // OK, Cancel, name label, type label
    const char* not_found;            // of "a.kvd"
    const char* replace;              // the whole stderr line of the question over "a.kvd"
    std::array<std::string, 7> weekdays;
    const char* march_2027;
};

const language_words languages[] = {
    {"en",
     {"OK", "Cancel", "Yes", "No"},
     {"OK", "Cancel", "File name", "Type"},
     "a.kvd\nFile not found.",
     "Save the state: a.kvd already exists.\nDo you want to replace it? [Yes/No]\n",
     {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"},
     "March 2027"},
    {"ja",
     {"OK", "キャンセル", "はい", "いいえ"},
     {"OK", "キャンセル", "ファイル名", "種類"},
     "a.kvd\nファイルが見つかりません。",
     "状態を保存: a.kvd は既に存在します。\n置き換えますか？ [はい/いいえ]\n",
     {"日", "月", "火", "水", "木", "金", "土"},
     "2027年3月"},
};

TEST(DialogWords, EachLanguageHandsItsOwnWords) {
    for (const language_words& l : languages) {
        SCOPED_TRACE(l.language);
        use_language(l.language);
        EXPECT_EQ(current_box_words(), l.box);
        const file_browser_words file = current_file_browser_words();
        EXPECT_EQ((std::array<std::string, 4>{file.ok, file.cancel, file.name_label, file.type_label}),
                  (std::array<std::string, 4>{l.file[0], l.file[1], l.file[2], l.file[3]}));
        EXPECT_EQ(file.box, l.box);
        EXPECT_EQ(file.not_found("a.kvd"), l.not_found);
        const calendar_words calendar = current_calendar_words();
        EXPECT_EQ(calendar.weekdays, l.weekdays);
        EXPECT_EQ(calendar.heading(2027, 3), l.march_2027);
    }
    clear_ui_strings();
}

// The question before a save over a file, as the file dialog asks it: under KOVALU_NO_DIALOGS its
// caption, text and answers go to stderr, and the answer is No.
TEST(DialogWords, TheReplaceQuestionIsAskedInTheLanguage) {
    const scoped_env off("KOVALU_NO_DIALOGS", "1");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kvl_dialog_words_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::fclose(std::fopen((dir / "a.kvd").c_str(), "w"));
    for (const language_words& l : languages) {
        SCOPED_TRACE(l.language);
        use_language(l.language);
        const file_browser_words words = current_file_browser_words();
        for (const char* name : {"a.kvd", "b.kvd"}) {
            const bool there = std::string(name) == "a.kvd";
            std::optional<bool> may;
            ::testing::internal::CaptureStderr();
            ask_may_write(dir / name, ui_text("SAVE_STATE_TITLE"), words, [&may](bool yes) { may = yes; });
            EXPECT_EQ(::testing::internal::GetCapturedStderr(), there ? l.replace : "")
                << "asked about " << name;
            EXPECT_EQ(may, std::optional<bool>(!there)) << "the answer about " << name << " came at once";
        }
    }
    clear_ui_strings();
    std::filesystem::remove_all(dir);
}

// English only while the table is empty; a language read without a word shows its key, as every
// other text does.
TEST(DialogWords, BuiltInEnglishOnlyBeforeAnyLanguageIsRead) {
    clear_ui_strings();
    EXPECT_EQ(current_box_words(), (message_box_words{"OK", "Cancel", "Yes", "No"}));
    EXPECT_EQ(start_up_text("GL_INIT_FAILED", "Failed to initialize OpenGL"), "Failed to initialize OpenGL");
    set_ui_text("DLG_MB_YES", "Oui");
    EXPECT_EQ(current_box_words(), (message_box_words{"DLG_MB_OK", "DLG_MB_CANCEL", "Oui", "DLG_MB_NO"}));
    EXPECT_EQ(start_up_text("GL_INIT_FAILED", "Failed to initialize OpenGL"), "GL_INIT_FAILED");
    clear_ui_strings();
}

// The heading's format may name the month and the year in either order; one that names neither
// way still shows both.
TEST(DialogWords, TheMonthHeadingTakesTheLanguagesOrder) {
    const struct {
        const char* format;
        const char* heading;
    } cases[] = {
        {"%s %d", "Mar 2027"},
        {"%d. %s", "2027. Mar"},
        {"%d/%d", "Mar 2027"},
        {"%s", "Mar 2027"},
    };
    clear_ui_strings();
    set_ui_text("DLG_CALENDAR_MONTH_3", "Mar");
    for (const auto& c : cases) {
        set_ui_text("DLG_CALENDAR_HEADING_FMT", c.format);
        EXPECT_EQ(current_calendar_words().heading(2027, 3), c.heading) << c.format;
    }
    clear_ui_strings();
}

}  // namespace

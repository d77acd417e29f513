// The real program on a copy of the default data set, started in each language with its boxes on
// stderr (KOVALU_NO_DIALOGS=1): the quit question of Esc, and the question the save dialog asks before
// it writes over a file, are put in the words of that language's string table, their answers too.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/program_run.h"
#include "support/top_windows.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

class BoxWordsRun : public x_input_run {
  protected:
    BoxWordsRun() : x_input_run("kvl_box_words_run") {}
};

struct language_case {
    const char* code;
    const char* quit;                       // the whole line
    const char *replace, *replace_answers;  // its two lines, over "base.cfg"
};

constexpr language_case language_cases[] = {
    {"en", "Quit: Quit Kovalu? [Yes/No]", "Save the state: base.cfg already exists.",
     "Do you want to replace it? [Yes/No]"},
    {"ja", "終了: Kovaluを終了しますか？ [はい/いいえ]", "状態を保存: base.cfg は既に存在します。",
     "置き換えますか？ [はい/いいえ]"},
};

TEST_F(BoxWordsRun, TheQuestionsAndTheirAnswersAreInTheLanguageOfTheStart) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    for (const language_case& c : language_cases) {
        SCOPED_TRACE(c.code);
        set_start_language(c.code);
        std::string window;
        const std::unique_ptr<kovalu_process> started = kovalu_with_boxes_on_screen(window, "1");
        kovalu_process& kovalu = *started;
        ASSERT_FALSE(window.empty()) << "the first frame never showed: " << kovalu.log();
        xdotool("key Escape");
        EXPECT_EQ(kovalu.wait_for_line(c.quit, 120), "") << kovalu.log();
        // Typed at once: the dialog takes what was typed before it showed.
        xdotool("key ctrl+shift+s");
        xdotool("type base.cfg");
        xdotool("key Return");
        EXPECT_EQ(kovalu.wait_for_line(c.replace, 120), "") << kovalu.log();
        EXPECT_EQ(kovalu.wait_for_line(c.replace_answers, 5), "") << kovalu.log();
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(kovalu.running()) << kovalu.log();
    }
}

}  // namespace

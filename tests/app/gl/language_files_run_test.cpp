// Kovalu run whole on a copy of the default data set whose English language file names, under its
// STRINGS, FONT and CAUTION_TEXT keys, FIFOs that no process writes to, and under END_CREDITS a link
// to /dev/zero: the first frame comes, the window answers (Esc asks whether to quit), and stderr
// names each of them once, with the language file's line and key and why it is not read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/program_run.h"
#include "support/text_counts.h"
#include "support/top_windows.h"
#include "support/x_input.h"

namespace {

class LanguageFilesRun : public x_input_run {
  protected:
    LanguageFilesRun() : x_input_run("kvl_language_files_run") {}
};

TEST_F(LanguageFilesRun, FilesALanguageNamesThatCannotBeReadAreNamedOnceAndTheWindowComes) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    for (const char* fifo : {"locale/fifo_strings.txt", "locale/fifo_caution.txt", "fifo_font.ttf"})
        ASSERT_EQ(mkfifo(fifo, 0644), 0) << fifo;
    std::filesystem::create_symlink("/dev/zero", "locale/zero_credits.txt");

    const std::filesystem::path lang = std::filesystem::path("locale") / "english.lang";
    std::stringstream read;
    read << std::ifstream(lang).rdbuf();
    std::string text = read.str();
    const auto replace = [&text](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("CAUTION_TEXT: caution_en.txt", "CAUTION_TEXT: fifo_caution.txt");
    replace("END_CREDITS: end_credits_en.txt", "END_CREDITS: zero_credits.txt");
    text += "STRINGS: fifo_strings.txt\nFONT: fifo_font.ttf\n";
    std::filesystem::remove(lang);
    std::ofstream(lang) << text;
    const auto line_of = [&text](const std::string& record) {
        return std::to_string(std::count(text.begin(), text.begin() + long(text.find(record)), '\n') + 1);
    };

    std::string window;
    const std::unique_ptr<kovalu_process> started = kovalu_with_boxes_on_screen(window, "1");
    kovalu_process& kovalu = *started;
    ASSERT_NO_FATAL_FAILURE(expect_window_that_answers(kovalu, window));

    const std::string log = kovalu.log();
    const std::string named = "./locale/english.lang:";
    const std::string lines[] = {
        named + line_of("STRINGS: fifo_strings.txt") +
            ": STRINGS: Cannot open ./locale/fifo_strings.txt: it is a FIFO, not a file of text: its texts "
            "show as their keys\n",
        named + line_of("FONT: fifo_font.ttf") +
            ": FONT: Cannot open fifo_font.ttf: it is a FIFO, not a font: the texts take the language's "
            "other fonts\n",
        named + line_of("CAUTION_TEXT:") +
            ": CAUTION_TEXT: Cannot open ./locale/fifo_caution.txt: it is a FIFO, not a file of text: the "
            "caution page is not shown\n",
        named + line_of("END_CREDITS:") +
            ": END_CREDITS: Cannot open ./locale/zero_credits.txt: it is a device, not a file of text: the "
            "end credits are not shown\n",
    };
    for (const std::string& line : lines) EXPECT_EQ(count_of(log, line), 1u) << line << "\n" << log;
}

}  // namespace

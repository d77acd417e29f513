// Kovalu run whole on a copy of the default data set whose start-up set loads a place file and an
// asterism file that are FIFOs and opens a media description that is a FIFO and one whose movie is a
// FIFO, none of which any process writes to: each is named at once with the command's file, line and
// text, the first frame comes, and the window still answers: Esc asks whether to quit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/program_run.h"
#include "support/top_windows.h"
#include "support/x_input.h"

namespace {

class NamedFilesRun : public x_input_run {
  protected:
    NamedFilesRun() : x_input_run("kvl_named_files_run") {}
};

// The commands put first into the start-up set, and what each names.
const struct {
    std::string command, line;
} fifo_commands[] = {
    {"LoadPlaceFile(fifo_places.dat)",
     "Cannot open ./fifo_places.dat: it is a FIFO, not a file of text: its named places are not shown"},
    {"LoadAsterismFile(fifo_asterisms.json)",
     "Cannot open ./fifo_asterisms.json: it is a FIFO, not a file of text: its constellation figures or "
     "asterisms are not drawn"},
    {"OpenMediaFile(fifo.med)",
     "the media description ./media/fifo.med does not open (it is a FIFO, not a file of text); nothing is "
     "shown"},
    {"OpenMediaFile(fifo_movie.med)", "the movie \"media/fifo.mp4\" does not open (it is a FIFO, not a movie "
                                      "or sound file); the view stays as "
                                      "it was"},
};

TEST_F(NamedFilesRun, FifosThatCommandsNameAreNamedAtOnceAndTheWindowAnswers) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    std::filesystem::create_directories("media");
    for (const char* fifo : {"fifo_places.dat", "fifo_asterisms.json", "media/fifo.med", "media/fifo.mp4"})
        ASSERT_EQ(mkfifo(fifo, 0644), 0) << fifo;
    std::ofstream("media/fifo_movie.med") << "MEDIA_TYPE: Movie\nFILE_PATH: media/fifo.mp4\n";
    const std::filesystem::path kvd = std::filesystem::path("program") / "universe.kvd";
    std::stringstream program;
    program << std::ifstream(kvd).rdbuf();
    std::string text = program.str();
    const std::string init = "DefCommandSet[INIT]\n";
    const size_t at = text.find(init);
    ASSERT_NE(at, std::string::npos);
    const int init_line = int(std::count(text.begin(), text.begin() + long(at), '\n')) + 1;
    std::string added;
    for (const auto& c : fifo_commands) added += "\t" + c.command + "\n";
    text.insert(at + init.size(), added);
    std::filesystem::remove(kvd);
    std::ofstream(kvd) << text;

    std::string window;
    const std::unique_ptr<kovalu_process> started = kovalu_with_boxes_on_screen(window, "1");
    kovalu_process& kovalu = *started;
    ASSERT_NO_FATAL_FAILURE(expect_window_that_answers(kovalu, window));
    const std::string log = kovalu.log();
    for (size_t i = 0; i < std::size(fifo_commands); ++i) {
        const std::string line = "universe.kvd:" + std::to_string(init_line + 1 + int(i)) + ": " +
                                 fifo_commands[i].command + ": " + fifo_commands[i].line + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

}  // namespace

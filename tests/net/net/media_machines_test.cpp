#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/kovalu_process.h"
#include "support/scratch_directory.h"

namespace {

constexpr int START_SECONDS = 120;

// A machine of its own directory with the one data file the program cannot start without, and English.
std::filesystem::path media_machine(const std::filesystem::path& root, const std::string& name,
                                    const std::string& network) {
    const std::filesystem::path directory = root / name;
    std::filesystem::create_directories(directory / "data");
    write_text(directory / "kovalu.ini",
               "[System]\nMultipleLaunch=1\n[Window]\nWinX=0\nWinY=0\nWinW=160\nWinH=120\n"
               "[Network]\nNetworkMode=1\n" +
                   network);
    write_text(directory / "data/saturn_ring_tau.dat", "");
    std::filesystem::create_directories(directory / "locale");
    write_text(directory / "locale/languages.dat", "english.lang\n");
    write_text(directory / "locale/english.lang", "NAME: English\nNAME_KEY: LANG_ENGLISH\nISO639: en\n");
    return directory;
}

// A display machine; its port as it reports it, 0 when it did not start.
int start_display(std::unique_ptr<kovalu_process>& process, const std::filesystem::path& root,
                  const std::string& name) {
    process = std::make_unique<kovalu_process>(media_machine(root, name, "Port=0\n"));
    const std::optional<std::string> line =
        process->wait_for_line("Display machine listening on port ", START_SECONDS);
    return line ? std::atoi(line->c_str()) : 0;
}

// The movie a machine tried, from its line naming the movie that does not open; nullopt when none
// comes in time. On the controller the line leads with the command's file, line and text.
std::optional<std::string> movie_tried(kovalu_process& process, int seconds) {
    const std::string tried = "he movie \"media/";  // "The movie" when no command leads it
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const std::optional<std::string> line = process.wait_for_line("", 1);
        if (!line) {
            if (!process.running()) break;
            continue;
        }
        const size_t at = line->find(tried);
        if (at != std::string::npos) {
            const std::string rest = line->substr(at + tried.size());
            return rest.substr(0, rest.find('"'));
        }
    }
    return std::nullopt;
}

class MediaMachines : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/xvfb.sh)";
    }
    scratch_directory scratch_{"kvl_media_machines"};
};

// A movie opened by OpenMediaFile on the controller is opened by every display machine from its own
// path of the description (the controller's is the last one). The files do not exist, so each
// machine names the path it tried.
TEST_F(MediaMachines, EveryMachineOpensItsOwnPath) {
    std::unique_ptr<kovalu_process> first, second;
    const int first_port = start_display(first, scratch_.path(), "display0");
    const int second_port = start_display(second, scratch_.path(), "display1");
    ASSERT_GT(first_port, 0) << first->log();
    ASSERT_GT(second_port, 0) << second->log();

    const std::filesystem::path directory = media_machine(scratch_.path(), "controller", "Controler=1\n");
    write_text(directory / "servers.dat", "127.0.0.1 " + std::to_string(first_port) + "\n127.0.0.1 " +
                                              std::to_string(second_port) + "\n");
    std::filesystem::create_directories(directory / "program");
    std::filesystem::create_directories(directory / "media");
    write_text(directory / "media/clip.med",
               "MEDIA_TYPE: Movie\nMENU_TITLE: Clip\nFILE_PATH: media/zero.avi\nFILE_PATH: media/one.avi\n"
               "FILE_PATH: media/mine.avi\n");
    write_text(directory / "program/programs.dat", "show.def\n");
    write_text(directory / "program/show.def", "[en]\nTITLE: Show\nCOMMAND_DEF_FILE: show.kvd\n");
    write_text(directory / "program/show.kvd",
               "DefCommandSet[INIT]\n\tStartSequence(SHOW)\n\n"
               "DefSequence[SHOW]\n\tPause(2)\n\tOpenMediaFile(clip.med)\n\tPause(2)\n\tExitAll()\n");
    kovalu_process controller(directory);

    const std::optional<std::string> mine = movie_tried(controller, START_SECONDS);
    ASSERT_TRUE(mine) << controller.log();
    EXPECT_EQ(*mine, "mine.avi");
    const std::optional<std::string> zero = movie_tried(*first, 60);
    ASSERT_TRUE(zero) << first->log();
    EXPECT_EQ(*zero, "zero.avi");
    const std::optional<std::string> one = movie_tried(*second, 60);
    ASSERT_TRUE(one) << second->log();
    EXPECT_EQ(*one, "one.avi");
}

}  // namespace

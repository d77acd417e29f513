// The real program started as a user would, in a directory that holds only its settings file: the
// message that ends the program for a data directory it cannot read says where it looked and what
// named the place, with its file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/text_stream.h"

namespace {

TEST(SettingsRun, ASettingsFileCutShortIsReportedAndTheMissingDataSetExplained) {
    const scratch_directory scratch("kvl_settings_run");
    const std::string settings =
        std::regex_replace(file_bytes(std::string(KVL_SOURCE_DIR) + "/data/kovalu.ini"),
                           std::regex("MultipleLaunch=0"), "MultipleLaunch=1");
    const std::string kept = settings.substr(0, settings.find("[Directory]"));
    const int cut_line = int(std::count(kept.begin(), kept.end(), '\n')) + 1;
    std::ofstream("kovalu.ini") << kept << "[Direc";
    kovalu_process kovalu(scratch.path());
    const std::string ini = (scratch.path() / "kovalu.ini").string();
    EXPECT_EQ(kovalu.exit_code(300), 1) << kovalu.log();
    const std::string log = kovalu.log();
    EXPECT_NE(log.find(ini + ":" + std::to_string(cut_line) + ": not a setting"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot be opened; the directory \"./data/\" is the built-in one: " + ini +
                       " sets no [Directory] Data."),
              std::string::npos)
        << log;
}

// A data directory whose name is no UTF-8 text, there on disk: no file in it can be opened, and the
// one line that ends the program says so with the setting and its line, where each file would say it.
TEST(SettingsRun, ADataDirectoryNamedInNoUtf8IsNamedOnceWithItsSetting) {
    const scratch_directory scratch("kvl_settings_run_utf8");
    const std::string settings =
        std::regex_replace(file_bytes(std::string(KVL_SOURCE_DIR) + "/data/kovalu.ini"),
                           std::regex("MultipleLaunch=0"), "MultipleLaunch=1");
    const std::string kept = settings.substr(0, settings.find("[Directory]"));
    const int data_line = int(std::count(kept.begin(), kept.end(), '\n')) + 2;
    const std::string folder = std::string(1, '\xFF') + "data";
    std::ofstream("kovalu.ini") << kept << "[Directory]\nData=./" << folder << "/\n";
    std::filesystem::create_directory(folder);
    std::ofstream(folder + "/Sun.ppi") << "not read";
    kovalu_process kovalu(scratch.path());
    const std::string ini = (scratch.path() / "kovalu.ini").string();
    EXPECT_EQ(kovalu.exit_code(300), 1) << kovalu.log();
    const std::string log = kovalu.log();
    const std::string named =
        "The data directory ./\\xFFdata/ cannot be opened: the name is no UTF-8 text; the "
        "directory \"./\\xFFdata/\" is named by [Directory] Data at " +
        ini + ":" + std::to_string(data_line) + ".\n";
    EXPECT_NE(log.find(named), std::string::npos) << log;
    size_t said = 0;
    for (size_t at = log.find("no UTF-8"); at != std::string::npos; at = log.find("no UTF-8", at + 1)) ++said;
    EXPECT_EQ(said, 1u) << "said once, not for each file: " << log;
    EXPECT_EQ(log.find("Sun.ppi"), std::string::npos) << log;
}

}  // namespace

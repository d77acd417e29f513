// The real program started as a user would, in a directory that holds only its settings file, cut
// short before [Directory]: the damaged line is reported with its file and line, and the message that
// ends the program says where it looked for the data set and that no setting named the place.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace

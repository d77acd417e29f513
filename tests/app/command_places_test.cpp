// A command of a command file whose owner finds something wrong when it runs (a file it names that
// does not open or lies outside its directory, a landing site no location file gives) is named with
// the command file, its line and the command as written, as a line the reader refuses is.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/seam.h"
#include "display/display_command_handlers.h"
#include "formats/paths.h"
#include "net/net_command_handlers.h"
#include "script/command_def_file.h"
#include "script/command_handlers.h"
#include "script/command_set_tables.h"
#include "support/scratch_directory.h"
#include "support/unusable_files.h"
#include "ui/ui_command_handlers.h"

namespace {

class CommandPlaces : public testing::Test {
  protected:
    void SetUp() override {
        register_ui_command_handlers();
        register_display_command_handlers();
        register_net_command_handlers();
        set_directory(directories[DIR_DATA], scratch_.path().string());
        set_directory(directories[DIR_MEDIA], scratch_.path().string());
    }
    void TearDown() override {
        directories[DIR_DATA] = saved_data_;
        directories[DIR_MEDIA] = saved_media_;
        clear_command_set_slot(PROGRAM_SLOT);
    }

    scratch_directory scratch_{"kvl_command_places"};
    seam_guard<command_handler_tables> handlers_{command_handlers};
    directory_slot saved_data_ = directories[DIR_DATA];
    directory_slot saved_media_ = directories[DIR_MEDIA];
};

TEST_F(CommandPlaces, WhatACommandOfAFileFindsWrongWhenItRunsNamesItsFileAndLine) {
    const std::string here = scratch_.path().string() + "/";
    const struct {
        std::string command, line;  // the line printed after "places.kvd:2: COMMAND: "
    } cases[] = {
        {"LoadPlaceFile(no_such_file.dat)", "Cannot open " + here +
                                                "no_such_file.dat: No such file or directory: its named "
                                                "places are not shown"},
        {"LoadPlaceFile(../places.dat)",
         "../places.dat: refused: a place file is read from the data directory "
         "only"},
        {"OpenMediaFile(nodesc.txt)", "the media description " + here +
                                          "nodesc.txt does not open (No such file or directory); "
                                          "nothing is shown"},
        {"OpenMediaFile(../nodesc.txt)", "../nodesc.txt: refused: a media description is read from the media "
                                         "directory only"},
        // A command that fails ends its set, as the set's line says.
        {"SetLandingSite(NOWHERE)", "unknown landing site NOWHERE; the command set PLACES stops there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::ofstream("places.kvd") << "DefCommandSet[PLACES]\n\t" << c.command << "\n";
        ASSERT_TRUE(read_command_def_file("places.kvd", PROGRAM_SLOT));
        testing::internal::CaptureStderr();
        run_command_set("PLACES");
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "places.kvd:2: " + c.command + ": " + c.line + "\n");
    }
}

// A name that leads to a FIFO, a device, a folder, a file over the limit of a file of text or one
// that cannot be read is named at once with the command that asked, and the set goes on: nothing
// waits for a writer or reads without end. A good file of each kind is read.
TEST_F(CommandPlaces, AFileThatIsNoRegularFileWithinItsLimitIsNamedAtOnce) {
    const std::string here = scratch_.path().string() + "/";
    const struct {
        std::string command, extension, good, lacking;  // `lacking` with %s for the path and why
    } commands[] = {
        {"LoadPlaceFile", ".dat", "OBJECT : SAT_E_MOON\nTYPE : 0, 1, 1, 1, #FFFFFF\nCrater : 1, 2, 0, L\n",
         "Cannot open %s: %s: its named places are not shown"},
        {"LoadAsterismFile", ".json",
         R"json({"AST_TEST": [{"Key": "A", "Lines": [["EQU(0,0)", "EQU(1,1)"]]}]})json",
         "Cannot open %s: %s: its constellation figures or asterisms are not drawn"},
        {"OpenMediaFile", ".txt", "MENU_TITLE: Nothing\n",
         "the media description %s does not open (%s); nothing is shown"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        std::ofstream("good" + c.extension) << c.good;
        std::vector<unusable_file> files = make_unusable_files(scratch_.path(), "", c.extension, TEXT_FILE);
        for (const unusable_file& file : files) {
            SCOPED_TRACE(file.name);
            const std::string command = c.command + "(" + file.name + ")";
            std::ofstream("places.kvd")
                << "DefCommandSet[PLACES]\n\t" << command << "\n\tSetLandingSite(NOWHERE)\n";
            ASSERT_TRUE(read_command_def_file("places.kvd", PROGRAM_SLOT));
            std::string printed;
            const bool at_once = done_without_waiting(
                [&] {
                    const reading_as_nobody nobody(file.unreadable);
                    testing::internal::CaptureStderr();
                    run_command_set("PLACES");
                    printed = testing::internal::GetCapturedStderr();
                },
                here + file.name);
            EXPECT_TRUE(at_once) << "the command waited";
            std::string line(c.lacking);
            line.replace(line.find("%s"), 2, here + file.name);
            line.replace(line.find("%s"), 2, file.why);
            EXPECT_EQ(printed,
                      "places.kvd:2: " + command + ": " + line +
                          "\nplaces.kvd:3: SetLandingSite(NOWHERE): unknown landing site NOWHERE; the "
                          "command set PLACES stops there\n");
        }
        std::ofstream("places.kvd") << "DefCommandSet[PLACES]\n\t" << c.command << "(good" << c.extension
                                    << ")\n";
        ASSERT_TRUE(read_command_def_file("places.kvd", PROGRAM_SLOT));
        testing::internal::CaptureStderr();
        run_command_set("PLACES");
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("Cannot open"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("does not open"), std::string::npos) << printed;
    }
}

}  // namespace

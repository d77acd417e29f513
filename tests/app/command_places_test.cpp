// A command of a command file whose owner finds something wrong when it runs (a file it names that
// does not open or lies outside its directory, a landing site no location file gives) is named with
// the command file, its line and the command as written, as a line the reader refuses is.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/seam.h"
#include "display/display_command_handlers.h"
#include "formats/paths.h"
#include "net/net_command_handlers.h"
#include "script/command_def_file.h"
#include "script/command_handlers.h"
#include "script/command_set_tables.h"
#include "support/scratch_directory.h"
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
                                                "no_such_file.dat: its named places are "
                                                "not shown"},
        {"LoadPlaceFile(../places.dat)",
         "../places.dat: refused: a place file is read from the data directory "
         "only"},
        {"OpenMediaFile(nodesc.txt)", "the media description " + here +
                                          "nodesc.txt does not open; nothing is "
                                          "shown"},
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

}  // namespace

// The real program started on a copy of the default data set where no display can be reached (a
// remote shell without X, a display that went away): it says why and ends as a failure, so that a
// script or service manager starting it sees that it never showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/kovalu_process.h"
#include "support/program_run.h"
#include "support/scoped_env.h"

namespace {

class NoDisplay : public data_copy_run {
  protected:
    NoDisplay() : data_copy_run("kvl_no_display") {}
};

TEST_F(NoDisplay, TheProgramSaysSoAndEndsAsAFailure) {
    // kovalu_process starts "kovalu.ini"; the copy must not meet another running copy.
    std::filesystem::copy_file("run.ini", "kovalu.ini", std::filesystem::copy_options::overwrite_existing);
    // No X server listens on the highest display number, and the process inherits these.
    const scoped_env x11("DISPLAY", ":65535"), wayland("WAYLAND_DISPLAY", nullptr),
        driver("SDL_VIDEODRIVER", nullptr);
    kovalu_process kovalu(scratch_.path());
    EXPECT_EQ(kovalu.exit_code(300), 1) << kovalu.log();
    EXPECT_NE(kovalu.log().find("no display"), std::string::npos) << kovalu.log();
}

}  // namespace

#pragma once
// A directory of its own as the current directory, with a settings file, for tests that run the
// program's start-up and windows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "../shell_fakes.h"
#include "app/frame.h"
#include "app/full_screen.h"
#include "app/main_window.h"
#include "gfx/gl_context_setup.h"
#include "support/ring_tau_file.h"
#include "support/scratch_directory.h"

class ShellDirectory : public testing::Test {
  protected:
    void SetUp() override {
        scratch_.emplace(std::string("kvl_") + testing::UnitTest::GetInstance()->current_test_info()->name());
        directory_ = scratch_->path();
        ensure_ring_tau_file(directory_ / "data");  // the default data directory
        reset_shell_recorder();
        // What an earlier run in this process left behind.
        frame_timer_active = false;
        timer_thread_done = false;
        full_screen = {};
        window_maximized = false;
        reset_first_frames();
    }
    void TearDown() override { scratch_.reset(); }
    // "[System]" with MultipleLaunch, then the given sections.
    static void write_settings(const std::string& name, bool multiple_launch, const std::string& more) {
        std::ofstream(name) << "[System]\nMultipleLaunch=" << multiple_launch << "\n" << more;
    }

    std::optional<scratch_directory> scratch_;
    std::filesystem::path directory_;
};

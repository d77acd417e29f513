#pragma once
// A directory of its own as the current directory, with a settings file, for tests that run the
// program's start-up and windows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "../shell_fakes.h"
#include "app/frame.h"
#include "app/full_screen.h"
#include "app/main_window.h"

class ShellDirectory : public testing::Test {
  protected:
    void SetUp() override {
        char buffer[PATH_MAX];
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        previous_ = buffer;
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        directory_ =
            std::filesystem::path(testing::TempDir()) / ("kvl_" + name + "_" + std::to_string(getpid()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        ASSERT_EQ(chdir(directory_.c_str()), 0);
        reset_shell_recorder();
        // What an earlier run in this process left behind.
        frame_timer_active = false;
        timer_thread_done = false;
        full_screen = {};
        window_maximized = false;
        reset_first_frames();
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previous_.c_str()), 0);
        std::filesystem::remove_all(directory_);
    }
    // "[System]" with MultipleLaunch, then the given sections.
    static void write_settings(const std::string& name, bool multiple_launch, const std::string& more) {
        std::ofstream(name) << "[System]\nMultipleLaunch=" << multiple_launch << "\n" << more;
    }

    std::filesystem::path directory_;
    std::string previous_;
};

#pragma once
// A directory of its own as the current directory, with a settings file, for tests that run the
// program's start-up and windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "../shell_fakes.h"
#include "app/frame.h"
#include "app/full_screen.h"
#include "app/main_window.h"
#include "display/display_layout.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/gl_context_setup.h"
#include "support/ring_tau_file.h"
#include "support/scratch_directory.h"

// A frame drawn with the context fills the views of the current display mode's draw window; read
// under the scene lock, as the frame writes them.
inline bool frame_drawn() {
    if (!main_window.load()) return false;
    const std::lock_guard lock(scene_lock());
    const int draw_window = current_display_mode();
    for (int scene = 0; scene < draw_window_scene_count(draw_window); ++scene)
        if (draw_windows[size_t(draw_window)].scenes[size_t(scene)].view_valid) return true;
    return false;
}

// True once the first frame has been drawn; false when `ended` came first or a minute went by.
inline bool wait_for_first_frame(const std::atomic<bool>& ended) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ended && std::chrono::steady_clock::now() < limit) {
        if (frame_drawn()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class ShellDirectory : public testing::Test {
  protected:
    void SetUp() override {
        // A parameterised test's name holds a "/", which would leave a folder of its own behind.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        scratch_.emplace("kvl_" + name);
        directory_ = scratch_->path();
        ensure_ring_tau_file(directory_ / "data");  // the default data directory
        reset_shell_recorder();
        // What an earlier run in this process left behind.
        frame_timer_active = false;
        timer_thread_done = false;
        full_screen = {};
        window_maximized = false;
        reset_first_frames();
        for (kvl_draw_window& dw : draw_windows) dw = {};
    }
    void TearDown() override { scratch_.reset(); }
    // "[System]" with MultipleLaunch, then the given sections.
    static void write_settings(const std::string& name, bool multiple_launch, const std::string& more) {
        std::ofstream(name) << "[System]\nMultipleLaunch=" << multiple_launch << "\n" << more;
    }

    std::optional<scratch_directory> scratch_;
    std::filesystem::path directory_;
};

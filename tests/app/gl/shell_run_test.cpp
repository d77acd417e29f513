#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "app/application.h"
#include "app/frame_stats.h"
#include "formats/command_ids.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "net/network_flags.h"
#include "shell_test_support.h"

namespace {

// Every role runs the whole program: start-up, its window and loop, one frame, a close request as a
// user's click on the window's close button sends it, and the shutdown.
class ShellRun : public ShellDirectory {
  protected:
    // `during_frame` runs in every frame's drawing.
    int run(const std::string& network, std::function<void()> during_frame = {}) {
        write_settings("run.ini", true, "[Network]\n" + network + "[Joystick]\nTimerInterval=1\n");
        shell.on_frame = [this, during_frame] {
            if (during_frame) during_frame();
            close_after_first_frame();
        };
        const char* arguments[] = {"kovalu", "-irun.ini"};
        return kovalu_main(2, arguments);
    }
    void close_after_first_frame() {
        if (close_posted_) return;
        close_posted_ = true;
        // The input timer runs meanwhile, except on a display machine.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (current_machine_role() != machine_role::display_machine && shell.timer_ticks == 0 &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        message close;
        close.window = main_window;
        close.kind = message_kind::close;
        post_message(close);
    }
    // The input timer has been joined: no tick comes after the program returned.
    static void expect_timer_stopped() {
        const int ticks = shell.timer_ticks;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(shell.timer_ticks, ticks);
    }

    bool close_posted_ = false;
};

// Languages and programs load between these and the window routine; their own tests show it.
const std::vector<std::string> start_up_calls(bool network) {
    return {std::string("setup_windows_and_scenes ") + (network ? "1" : "0"), "init_joystick_defaults"};
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<std::string> releases = {"free_galaxy_sky_mesh", "free_emission_map", "destroy_menus"};

TEST_F(ShellRun, StandAloneLoadsThenOpensItsWindowPaintsAndClosesCleanly) {
    shell.menu_height = 20;
    EXPECT_EQ(run("NetworkMode=0\n"), 0);
    EXPECT_EQ(milestones(recorded_calls()),
              joined(joined(start_up_calls(false),
                            {"cache_image_popup_switch", "start_program",
                             "archive_quaternion_command 107 1.000000 0.000000 0.000000 0.000000",
                             "set_current_location", "init_draw_window_framebuffers", "build_menu_bar",
                             "show_menu_bar 1", "draw_screen_overlays 0"}),
                     joined(releases, {"video_release"})));
    EXPECT_TRUE(timer_thread_done);
    EXPECT_GT(shell.timer_ticks, 0);
    expect_timer_stopped();
    // The drawing area of the settings' default 768 x 768, below the menu strip.
    EXPECT_EQ(window_size.width, 768);
    EXPECT_EQ(window_size.height, 768);
    const std::vector<std::string> calls = recorded_calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "resize_draw_window 6 768x768"), calls.end());
    EXPECT_EQ(main_window, nullptr);
    EXPECT_EQ(main_gl_context, nullptr);
}

TEST_F(ShellRun, ControllerConnectsRendersWhenAskedAndFlushesItsQueue) {
    shell.draw_window = {10, 20, 330, 260};
    EXPECT_EQ(run("NetworkMode=1\nControler=1\n", [] { shell.queued_records = 3; }), 0);
    EXPECT_EQ(milestones(recorded_calls()),
              joined(joined(start_up_calls(true), {"network_startup", "init_draw_window_framebuffers",
                                                   "draw_screen_overlays 0", "flush_send_queue"}),
                     joined(releases, {"video_release"})));
    EXPECT_EQ(window_size.width, 320);
    EXPECT_EQ(window_size.height, 240);
    EXPECT_GT(shell.timer_ticks, 0);
    expect_timer_stopped();
    // The paint of the shown window asks for a frame as every request does: the frame command queued.
    const std::vector<uint8_t> queued = take_send_queue();
    const uint8_t frame_record[] = {0x00, 0x00, COMMAND_FRAME, 0x00};
    EXPECT_NE(std::search(queued.begin(), queued.end(), std::begin(frame_record), std::end(frame_record)),
              queued.end());
}

TEST_F(ShellRun, DisplayMachineHasNoTimerAsksForNothingAndKeepsItsVideo) {
    shell.draw_window = {0, 0, 200, 100};
    EXPECT_EQ(run("NetworkMode=1\nControler=0\n"), 0);
    EXPECT_EQ(milestones(recorded_calls()),
              joined(joined(start_up_calls(true), {"network_startup", "init_draw_window_framebuffers",
                                                   "draw_screen_overlays 0"}),
                     releases));
    EXPECT_FALSE(frame_timer_active);
    EXPECT_EQ(shell.timer_ticks, 0);
    EXPECT_TRUE(take_send_queue().empty()) << "no command, a frame request neither";
    EXPECT_FALSE(std::filesystem::exists(timing_log_name)) << "the debug switch is off";
}

TEST_F(ShellRun, NoNetworkFrameWhileReceivedDataAreApplied) {
    shell.draw_window = {0, 0, 64, 64};
    set_receiving_archive(true);
    // The listener finishes applying what it received a while after the window asked for a frame; it
    // gives up when the run ends first, so a run that never asks fails instead of hanging.
    std::atomic<bool> run_ended = false;
    std::thread listener([&run_ended] {
        while (!frame_requested && !run_ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (run_ended) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        record("received");
        set_receiving_archive(false);
    });
    EXPECT_EQ(run("NetworkMode=1\nControler=0\n"), 0);
    run_ended = true;
    listener.join();
    set_receiving_archive(false);
    const std::vector<std::string> calls = milestones(recorded_calls());
    const auto received = std::find(calls.begin(), calls.end(), "received");
    ASSERT_NE(received, calls.end());
    EXPECT_EQ(*(received + 1), "draw_screen_overlays 0") << "the requested frame waited";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw_screen_overlays 0"), 1);
}

TEST_F(ShellRun, NetworkFramesLogTheirTimesWhileTheDebugSwitchIsOn) {
    shell.draw_window = {0, 0, 64, 64};
    shell.switches_on = {SWITCH_DEBUG_DISP};
    EXPECT_EQ(run("NetworkMode=1\nControler=0\n"), 0);
    std::ifstream log(timing_log_name);
    std::string line;
    ASSERT_TRUE(std::getline(log, line));
    double render = -1, gap = -1, period = -1, rate = -1;
    ASSERT_EQ(std::sscanf(line.c_str(), "%le  %le  %le  %le", &render, &gap, &period, &rate), 4) << line;
    EXPECT_GE(render, 0);
    EXPECT_LE(gap, 2) << "the first frame has next to no gap before it";
    EXPECT_FLOAT_EQ(float(period), float(render + gap));
    EXPECT_FALSE(std::getline(log, line)) << "one frame, one line";
}

}  // namespace

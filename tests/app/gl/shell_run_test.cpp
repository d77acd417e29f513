#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

#include "app/application.h"
#include "app/frame_stats.h"
#include "display/display_layout.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "net/network_flags.h"
#include "platform/menu_bar.h"
#include "script/countdown.h"
#include "script/switches.h"
#include "shell_test_support.h"
#include "ui/menu_bar.h"

namespace {

// Every role runs the whole program: start-up, its window and loop, one frame, a close request as a
// user's click on the window's close button sends it, and the shutdown.
class ShellRun : public ShellDirectory {
  protected:
    void SetUp() override {
        ShellDirectory::SetUp();
        // A count-down that never steps: each input tick only counts itself.
        countdown = {.remaining = 1, .ticks_per_step = std::numeric_limits<int>::max()};
    }
    void TearDown() override {
        if (closer_.joinable()) closer_.join();
        countdown = {};
        ShellDirectory::TearDown();
    }
    // `window` the [Window] section's lines; `during_frame` runs in every frame's drawing.
    int run(const std::string& network, std::function<void()> during_frame = {},
            const std::string& window = "") {
        write_settings("run.ini", true,
                       "[Window]\n" + window + "[Network]\n" + network + "[Joystick]\nTimerInterval=1\n");
        shell.on_frame = [this, during_frame] {
            if (during_frame) during_frame();
            close_after_first_frame();
        };
        const char* arguments[] = {"kovalu", "-irun.ini"};
        const int result = kovalu_main(2, arguments);
        if (closer_.joinable()) closer_.join();
        return result;
    }
    static int timer_ticks() {
        const std::lock_guard lock(scene_lock());
        return countdown.tick_counter;
    }
    // The input timer runs meanwhile, except on a display machine; the tick takes the scene lock, so
    // the wait is not in the frame's drawing.
    void close_after_first_frame() {
        if (closer_.joinable()) return;
        window_handle window = main_window;
        closer_ = std::thread([window] {
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (current_machine_role() != machine_role::display_machine && timer_ticks() == 0 &&
                   std::chrono::steady_clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            message close;
            close.window = window;
            close.kind = message_kind::close;
            post_message(close);
        });
    }
    // The input timer has been joined: no tick comes after the program returned.
    static void expect_timer_stopped() {
        const int ticks = timer_ticks();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(timer_ticks(), ticks);
    }

    std::thread closer_;
};

TEST_F(ShellRun, StandAloneLoadsThenOpensItsWindowPaintsAndClosesCleanly) {
    bool menu_bar_attached = false;
    menu_handle bar = no_menu;
    EXPECT_EQ(run("NetworkMode=0\n",
                  [&] {
                      bar = window_menu(main_window);
                      menu_bar_attached = bar != no_menu && bar == current_menu_bar().bar;
                  }),
              0);
    EXPECT_EQ(milestones(recorded_calls()),
              (std::vector<std::string>{"init_draw_window_framebuffers", "draw_scene_buttons 0 0",
                                        "draw_screen_overlays 0 0 0"}));
    EXPECT_TRUE(menu_bar_attached) << "the menu bar was built and shown by the first frame";
    EXPECT_FALSE(menu_exists(bar)) << "and released at the end";
    EXPECT_TRUE(timer_thread_done);
    EXPECT_GT(timer_ticks(), 0);
    expect_timer_stopped();
    // The drawing area of the settings' default 768 x 768, below the menu strip.
    EXPECT_EQ(window_size.width, 768);
    EXPECT_EQ(window_size.height, 768);
    EXPECT_EQ(draw_windows[6].width, 768);
    EXPECT_EQ(draw_windows[6].height, 768);
    EXPECT_EQ(main_window, nullptr);
    EXPECT_EQ(main_gl_context, nullptr);
}

TEST_F(ShellRun, ControllerConnectsRendersWhenAskedAndFlushesItsQueue) {
    EXPECT_EQ(run(
                  "NetworkMode=1\nControler=1\n", [] { shell.queued_records = 3; },
                  "WinX=10\nWinY=20\nWinW=320\nWinH=240\n"),
              0);
    EXPECT_EQ(milestones(recorded_calls()),
              (std::vector<std::string>{"network_startup", "init_draw_window_framebuffers",
                                        "draw_screen_overlays 0 0 0", "flush_send_queue"}));
    EXPECT_EQ(window_size.width, 320);
    EXPECT_EQ(window_size.height, 240);
    EXPECT_GT(timer_ticks(), 0);
    expect_timer_stopped();
    // The paint of the shown window asks for a frame as every request does: the frame command queued.
    const std::vector<uint8_t> queued = take_send_queue();
    const uint8_t frame_record[] = {0x00, 0x00, COMMAND_FRAME, 0x00};
    EXPECT_NE(std::search(queued.begin(), queued.end(), std::begin(frame_record), std::end(frame_record)),
              queued.end());
}

TEST_F(ShellRun, DisplayMachineHasNoTimerAsksForNothingAndKeepsItsVideo) {
    EXPECT_EQ(run("NetworkMode=1\nControler=0\n", {}, "WinW=200\nWinH=100\n"), 0);
    EXPECT_EQ(milestones(recorded_calls()),
              (std::vector<std::string>{"network_startup", "init_draw_window_framebuffers",
                                        "draw_screen_overlays 0 0 0"}));
    EXPECT_EQ(window_size.width, 200);
    EXPECT_EQ(window_size.height, 100);
    EXPECT_FALSE(frame_timer_active);
    EXPECT_EQ(timer_ticks(), 0);
    EXPECT_TRUE(take_send_queue().empty()) << "no command, a frame request neither";
    EXPECT_FALSE(std::filesystem::exists(timing_log_name)) << "the debug switch is off";
}

TEST_F(ShellRun, NoNetworkFrameWhileReceivedDataAreApplied) {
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
    EXPECT_EQ(run("NetworkMode=1\nControler=0\n", {}, "WinW=64\nWinH=64\n"), 0);
    run_ended = true;
    listener.join();
    set_receiving_archive(false);
    const std::vector<std::string> calls = milestones(recorded_calls());
    const auto received = std::find(calls.begin(), calls.end(), "received");
    ASSERT_NE(received, calls.end());
    EXPECT_EQ(*(received + 1), "draw_screen_overlays 0 0 0") << "the requested frame waited";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "draw_screen_overlays 0 0 0"), 1);
}

TEST_F(ShellRun, NetworkFramesLogTheirTimesWhileTheDebugSwitchIsOn) {
    // On before the frame's drawing ends, as a received switch array would set it.
    EXPECT_EQ(run(
                  "NetworkMode=1\nControler=0\n", [] { set_switch_bit(SWITCH_DEBUG_DISP, true); },
                  "WinW=64\nWinH=64\n"),
              0);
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

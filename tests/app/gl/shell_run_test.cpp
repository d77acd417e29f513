#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

#include "app/application.h"
#include "display/display_layout.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/frame_stats.h"
#include "gfx/gl_context_setup.h"
#include "net/network_flags.h"
#include "net/network_session.h"
#include "net/wire_protocol.h"
#include "platform/menu_bar.h"
#include "platform/socket.h"
#include "script/countdown.h"
#include "script/switches.h"
#include "shell_test_support.h"
#include "support/controller_opening.h"
#include "ui/menu_bar.h"

namespace {

// A port that nothing listens on now.
int free_port() {
    const socket_handle probe = create_listen_socket(0);
    const int port = socket_port(probe);
    close_socket(probe);
    return port;
}

// The controller's part for a display machine under test: as soon as the machine listens on `port`,
// a loopback connection that sends the opening a controller sends (the machine index, an archive of
// what every opening carries, and the ready message) and stays open until the run has ended. With `release`
// given, the opening is followed by the first chunk of an archive whose last chunk goes once `release` is
// set.
class peer_controller {
  public:
    explicit peer_controller(int port, std::atomic<bool>* release = nullptr)
        : release_(release), thread_([this, port] { connect_and_send_ready(port); }) {}
    ~peer_controller() {
        done_ = true;
        thread_.join();
        if (socket_ != invalid_socket) close_socket(socket_);
    }

  private:
    void connect_and_send_ready(int port) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done_ && std::chrono::steady_clock::now() < limit) {
            socket_ = connect_socket("127.0.0.1", port);
            if (socket_ != invalid_socket) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const std::vector<uint8_t> index = indexed_value_payload(INDEXED_VALUE_MACHINE_INDEX, 0);
        using controller_opening::operator+;
        const std::vector<uint8_t> archive =
            std::vector<uint8_t>{MESSAGE_ARCHIVE} + controller_opening::archive();
        const std::vector<uint8_t> ready = control_payload(CONTROL_READY);
        for (const std::vector<uint8_t>* payload : {&index, &archive, &ready})
            if (socket_ != invalid_socket) send_message(socket_, payload->data(), payload->size());
        if (release_) hold_an_archive();
    }

    void hold_an_archive() {
        const std::vector<uint8_t> first{MESSAGE_FIRST_CHUNK, 0x00},
            last{MESSAGE_LAST_CHUNK, 0x00, COMMAND_FRAME, 0x00};
        if (socket_ != invalid_socket) send_message(socket_, first.data(), first.size());
        while (!*release_ && !done_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (socket_ != invalid_socket) send_message(socket_, last.data(), last.size());
    }

    std::atomic<bool>* release_;
    std::atomic<bool> done_{false};
    socket_handle socket_ = invalid_socket;
    std::thread thread_;
};

// A display machine for a controller under test: it takes the connection and keeps every byte
// that arrives until it is finished and nothing more comes.
class peer_display_machine {
  public:
    peer_display_machine() : listener_(create_listen_socket(0)), thread_([this] { receive_all(); }) {}
    ~peer_display_machine() { finish(); }
    int port() const { return socket_port(listener_); }
    // Everything received, once the controller's run has ended.
    std::vector<uint8_t> finish() {
        if (thread_.joinable()) {
            finished_ = true;
            shutdown_socket(listener_);
            thread_.join();
            close_socket(listener_);
        }
        return received_;
    }

  private:
    void receive_all() {
        ipv4_address peer;
        const socket_handle connection = accept_connection(listener_, peer);
        if (connection == invalid_socket) return;
        for (uint8_t byte;;) {
            const receive_status got = receive_exactly_within(connection, &byte, 1, 100);
            if (got == receive_status::done)
                received_.push_back(byte);
            else if (got == receive_status::closed || finished_)
                break;
        }
        close_socket(connection);
    }

    socket_handle listener_;
    std::atomic<bool> finished_{false};
    std::vector<uint8_t> received_;
    std::thread thread_;
};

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
        clear_network_stop();
        ShellDirectory::TearDown();
    }
    // `window` the [Window] section's lines; `after_first_frame` runs on the closer's thread once the
    // first frame is drawn, and "frame drawn" is recorded then. A display machine gets its ready
    // message from a peer controller. The network is closed when the run has ended, as it is at exit.
    int run(const std::string& network, std::function<void()> after_first_frame = {},
            const std::string& window = "") {
        const bool display_machine = network.find("Controler=0") != std::string::npos;
        const int port = display_machine ? free_port() : 0;
        std::optional<peer_controller> controller;
        if (display_machine) controller.emplace(port, release_held_archive_);
        write_settings("run.ini", true,
                       "[Window]\n" + window + "[Network]\nPort=" + std::to_string(port) + "\n" + network +
                           "[Joystick]\nTimerInterval=1\n");
        run_ended_ = false;
        closer_ = std::thread([this, after_first_frame] {
            if (wait_for_first_frame(run_ended_)) {
                // The GL set-up names the GL version only once it runs with a context.
                record(gl_version_string.empty() ? "no GL set-up" : "GL set up");
                record("frame drawn");
                if (after_first_frame) after_first_frame();
            }
            close_after_a_tick();
        });
        const char* arguments[] = {"kovalu", "-irun.ini"};
        const int result = kovalu_main(2, arguments);
        run_ended_ = true;
        if (closer_.joinable()) closer_.join();
        network_shutdown();
        return result;
    }
    // Set by a test: the peer controller holds an archive open until it turns true.
    std::atomic<bool>* release_held_archive_ = nullptr;

    static int timer_ticks() {
        const std::lock_guard lock(scene_lock());
        return countdown.tick_counter;
    }
    // The input timer runs meanwhile, except on a display machine. A run that drew no frame is closed
    // too, so that it fails instead of hanging.
    void close_after_a_tick() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!run_ended_ && current_machine_role() != machine_role::display_machine && timer_ticks() == 0 &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        message close;
        close.window = main_window;
        close.kind = message_kind::close;
        if (!run_ended_ && close.window) post_message(close);
    }
    // The input timer has been joined: no tick comes after the program returned.
    static void expect_timer_stopped() {
        const int ticks = timer_ticks();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(timer_ticks(), ticks);
    }

    std::thread closer_;
    std::atomic<bool> run_ended_{false};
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
    EXPECT_EQ(milestones(recorded_calls()), (std::vector<std::string>{"GL set up", "frame drawn"}));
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
    peer_display_machine display;
    std::ofstream("servers.dat") << "127.0.0.1 " << display.port() << "\n";
    EXPECT_EQ(run("NetworkMode=1\nControler=1\n", {}, "WinX=10\nWinY=20\nWinW=320\nWinH=240\n"), 0);
    EXPECT_EQ(milestones(recorded_calls()), (std::vector<std::string>{"GL set up", "frame drawn"}));
    EXPECT_EQ(window_size.width, 320);
    EXPECT_EQ(window_size.height, 240);
    EXPECT_GT(timer_ticks(), 0);
    expect_timer_stopped();
    // The paint of the shown window asks for a frame as every request does: the frame command reached
    // the display machine with the queue's records.
    const std::vector<uint8_t> received = display.finish();
    const uint8_t frame_record[] = {0x00, 0x00, COMMAND_FRAME, 0x00};
    EXPECT_NE(std::search(received.begin(), received.end(), std::begin(frame_record), std::end(frame_record)),
              received.end());
}

TEST_F(ShellRun, DisplayMachineHasNoTimerAsksForNothingAndKeepsItsVideo) {
    EXPECT_EQ(run("NetworkMode=1\nControler=0\n", {}, "WinW=200\nWinH=100\n"), 0);
    EXPECT_EQ(milestones(recorded_calls()), (std::vector<std::string>{"GL set up", "frame drawn"}));
    EXPECT_EQ(window_size.width, 200);
    EXPECT_EQ(window_size.height, 100);
    EXPECT_FALSE(frame_timer_active);
    EXPECT_EQ(timer_ticks(), 0);
    EXPECT_TRUE(take_send_queue().empty()) << "no command, a frame request neither";
    EXPECT_FALSE(std::filesystem::exists(timing_log_name)) << "the debug switch is off";
}

TEST_F(ShellRun, NoNetworkFrameWhileReceivedDataAreApplied) {
    // The controller finishes the archive it began a while after the window asked for a frame; the
    // wait gives up when the run ends first, so a run that never asks fails instead of hanging.
    std::atomic<bool> release = false, run_ended = false;
    release_held_archive_ = &release;
    std::thread listener([&release, &run_ended] {
        while (!(frame_requested && receiving_archive()) && !run_ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (run_ended) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        record(frame_drawn() ? "received after a frame" : "received");
        release = true;
    });
    EXPECT_EQ(run("NetworkMode=1\nControler=0\n", {}, "WinW=64\nWinH=64\n"), 0);
    run_ended = true;
    listener.join();
    set_receiving_archive(false);
    const std::vector<std::string> calls = milestones(recorded_calls());
    const auto received = std::find(calls.begin(), calls.end(), "received");
    ASSERT_NE(received, calls.end()) << "no frame before the data were applied";
    EXPECT_GT(std::find(calls.begin(), calls.end(), "frame drawn"), received) << "the requested frame waited";
}

TEST_F(ShellRun, NetworkFramesLogTheirTimesWhileTheDebugSwitchIsOn) {
    // On from the start, as a received switch array would set it.
    set_switch_bit(SWITCH_DEBUG_DISP, true);
    EXPECT_EQ(run("NetworkMode=1\nControler=0\n", {}, "WinW=64\nWinH=64\n"), 0);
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

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/wire_protocol.h"
#include "platform/socket.h"
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/show_machines.h"

namespace {

using namespace show_machines;

class Rejoin : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/xvfb.sh)";
    }
    scratch_directory scratch_{"kvl_rejoin"};
};

std::string machine_line(int index, int port, const std::string& what) {
    return "Display machine " + std::to_string(index) + " (127.0.0.1:" + std::to_string(port) + ") " + what;
}

void expect_same_state(const std::filesystem::path& root, const std::vector<std::string>& displays,
                       const std::string& log) {
    const std::string expected = file_bytes(root / "controller/state.bin");
    EXPECT_GT(expected.size(), 100u);
    for (const std::string& display : displays) {
        const std::string actual = file_bytes(root / display / "state.bin");
        EXPECT_TRUE(actual == expected) << display << ": " << first_difference(actual, expected) << "\n"
                                        << log;
    }
}

// Peers that keep a display machine's waiting places full, each sending a valid index every second so
// that none is closed for silence, until they go all at once.
class waiting_crowd {
  public:
    waiting_crowd(int port, int count) {
        for (int i = 0; i < count; ++i) sockets_.push_back(connect_socket("127.0.0.1", port));
        keep_alive_ = std::thread([this] {
            const bytes index = message(MESSAGE_INDEXED_VALUE, {0, 0, 0, 0, 0, 0, 0, 0});
            while (!stop_) {
                for (socket_handle s : sockets_)
                    if (s != invalid_socket) send_all(s, index.data(), index.size());
                for (int i = 0; i < 10 && !stop_; ++i) usleep(100000);
            }
        });
    }
    ~waiting_crowd() { leave(); }
    void leave() {
        stop_ = true;
        if (keep_alive_.joinable()) keep_alive_.join();
        for (socket_handle& s : sockets_) {
            close_socket(s);
            s = invalid_socket;
        }
    }

  private:
    std::vector<socket_handle> sockets_;
    std::atomic<bool> stop_{false};
    std::thread keep_alive_;
};

// A controller refused for the crowd ahead of it says so once, connects again once the crowd has
// gone, gets the whole opening through and ends the show in step.
TEST_F(Rejoin, ARefusedControllerJoinsOnceTheWaitingPeersGo) {
    display_machine display(scratch_.path(), "display");
    ASSERT_GT(display.port, 0) << display.process->log();
    waiting_crowd crowd(display.port, 70);
    ASSERT_TRUE(display.process->wait_for_line("Connection from 127.0.0.1:", 30)) << display.process->log();
    const std::unique_ptr<kovalu_process> controller = start_controller(scratch_.path(), {display.port}, 20);
    ASSERT_TRUE(controller->wait_for_line(machine_line(0, display.port, "lost: "), START_SECONDS))
        << controller->log() << display.process->log();
    crowd.leave();
    EXPECT_TRUE(controller->wait_for_line(machine_line(0, display.port, "is back"), 15))
        << controller->log() << display.process->log();
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(display.process->exit_code(30), 0) << display.process->log();
    const std::string& log = controller->log();
    EXPECT_EQ(count_lines(log, machine_line(0, display.port, "lost: ")), 1u) << log;
    EXPECT_EQ(count_lines(display.process->log(), "Controller connected"), 1u) << display.process->log();
    expect_same_state(scratch_.path(), {"display"}, log);
}

// The second of two display machines is killed early in the show and started again on its port: the
// controller connects it again and the three end the show in the same state.
TEST_F(Rejoin, ADisplayMachineRestartedMidShowComesBackInStep) {
    display_machine first(scratch_.path(), "display0");
    std::optional<display_machine> second(std::in_place, scratch_.path(), "display1");
    const int port = second->port;
    ASSERT_GT(first.port, 0) << first.process->log();
    ASSERT_GT(port, 0) << second->process->log();
    const std::unique_ptr<kovalu_process> controller =
        start_controller(scratch_.path(), {first.port, port}, 20);
    ASSERT_TRUE(second->process->wait_for_line("Controller connected", START_SECONDS)) << controller->log();
    second->process->signal(SIGKILL);
    ASSERT_TRUE(controller->wait_for_line(machine_line(1, port, "lost: "), 30)) << controller->log();
    second.emplace(scratch_.path(), "display1", port);
    ASSERT_EQ(second->port, port) << second->process->log();
    EXPECT_TRUE(controller->wait_for_line(machine_line(1, port, "is back"), START_SECONDS))
        << controller->log() << second->process->log();
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(first.process->exit_code(30), 0) << first.process->log();
    EXPECT_EQ(second->process->exit_code(30), 0) << second->process->log();
    expect_same_state(scratch_.path(), {"display0", "display1"}, controller->log());
}

// A second controller takes the display machine over: the first says by whom and leaves the machine
// to it, though it goes on with its show, so the display machine hears no third opening.
TEST_F(Rejoin, ATakenOverControllerSaysSoAndStandsAside) {
    display_machine display(scratch_.path(), "display");
    ASSERT_GT(display.port, 0) << display.process->log();
    const std::unique_ptr<kovalu_process> first = start_controller(scratch_.path(), {display.port}, 60);
    ASSERT_TRUE(display.process->wait_for_line("Controller connected", START_SECONDS)) << first->log();
    const std::unique_ptr<kovalu_process> second =
        start_controller(scratch_.path(), {display.port}, 10, "controller2");
    const std::optional<std::string> by =
        first->wait_for_line("Display machine 0 taken over by ", START_SECONDS);
    ASSERT_TRUE(by) << first->log() << display.process->log();
    EXPECT_EQ(by->rfind("127.0.0.1:", 0), 0u) << *by;
    // The second controller's show ends with ExitAll, some reconnection periods after the takeover.
    EXPECT_EQ(second->exit_code(START_SECONDS), 0) << second->log();
    EXPECT_EQ(display.process->exit_code(30), 0) << display.process->log();
    EXPECT_EQ(count_lines(display.process->log(), "Controller connected"), 2u) << display.process->log();
    EXPECT_TRUE(first->running());
    const std::string& log = first->log();
    EXPECT_EQ(count_lines(log, "Display machine 0 taken over by "), 1u) << log;
    EXPECT_EQ(log.find("Display machine 0 (127.0.0.1"), std::string::npos) << log;
}

}  // namespace

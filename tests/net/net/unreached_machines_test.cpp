// A server list with lines the controller cannot reach, on the default data set: the show starts
// with the machines reached, each other line is named with its reason, and a machine that comes up
// later joins the show with the whole opening.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/socket.h"
#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/show_machines.h"

namespace {

using namespace show_machines;

// A port of this host that nothing listens on, until `open` makes it forward each connection to
// `target` both ways: a display machine whose host comes up on the network when the test says so.
class late_port {
  public:
    explicit late_port(int target) : target_(target) {
        const socket_handle probe = create_listen_socket(0);
        port_ = socket_port(probe);
        close_socket(probe);
    }
    ~late_port() {
        stop_ = true;
        if (relay_.joinable()) relay_.join();
        close_socket(listener_);
    }
    late_port(const late_port&) = delete;
    late_port& operator=(const late_port&) = delete;

    int port() const { return port_; }
    bool open() {
        listener_ = create_listen_socket(port_);
        if (listener_ == invalid_socket) return false;
        relay_ = std::thread([this] { relay(); });
        return true;
    }

  private:
    bool ready(socket_handle s) {
        bool readable = false;
        return wait_readable(&s, 1, &readable, 100) && readable;
    }
    void relay() {
        while (!stop_) {
            if (!ready(listener_)) continue;
            ipv4_address peer;
            const socket_handle near = accept_connection(listener_, peer);
            const socket_handle far = connect_socket("127.0.0.1", target_);
            if (near != invalid_socket && far != invalid_socket) forward(near, far);
            close_socket(near);
            close_socket(far);
        }
    }
    // Until either side closes.
    void forward(socket_handle a, socket_handle b) {
        const socket_handle both[2] = {a, b};
        std::vector<uint8_t> buffer(1 << 16);
        while (!stop_) {
            bool readable[2] = {false, false};
            if (!wait_readable(both, 2, readable, 100)) continue;
            for (int k = 0; k < 2; ++k) {
                if (!readable[k]) continue;
                const long got = receive_available(both[k], buffer.data(), buffer.size());
                if (got < 0 || !send_all(both[1 - k], buffer.data(), size_t(got))) return;
            }
        }
    }

    int target_;
    int port_ = 0;
    socket_handle listener_ = invalid_socket;
    std::atomic<bool> stop_{false};
    std::thread relay_;
};

std::string machine_line(int index, const std::string& host, int port, const std::string& what) {
    return "Display machine " + std::to_string(index) + " (" + host + ":" + std::to_string(port) + ") " +
           what;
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

class UnreachedMachines : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/xvfb.sh)";
        KVL_NEED(default_data_built(), "the default data set");
    }
    scratch_directory scratch_{"kvl_unreached"};
};

// Beside a live display machine, a line whose host is up only later and one whose host name is not
// known: the show starts with the live one, the other two are named with their reasons, and the
// late one joins with the whole opening and ends the show in step.
TEST_F(UnreachedMachines, TheShowStartsWithTheMachinesReachedAndALateOneJoins) {
    display_machine live(scratch_.path(), "display0", 0, machine_data::default_set);
    display_machine late(scratch_.path(), "display1", 0, machine_data::default_set);
    ASSERT_GT(live.port, 0) << live.process->log();
    ASSERT_GT(late.port, 0) << late.process->log();
    late_port network(late.port);
    const std::string unknown = "unknown-host.invalid";
    const std::unique_ptr<kovalu_process> controller =
        start_show_controller(scratch_.path(),
                              "127.0.0.1 " + std::to_string(live.port) + "\n127.0.0.1 " +
                                  std::to_string(network.port()) + "\n" + unknown + " 50004\n",
                              20, "controller", machine_data::default_set);

    const std::optional<std::string> refused = controller->wait_for_line(
        machine_line(1, "127.0.0.1", network.port(), "cannot be reached: "), START_SECONDS);
    ASSERT_TRUE(refused) << controller->log();
    EXPECT_NE(refused->find("refused"), std::string::npos) << *refused;
    const std::optional<std::string> not_known =
        controller->wait_for_line(machine_line(2, unknown, 50004, "cannot be reached: "), 5);
    ASSERT_TRUE(not_known) << controller->log();
    EXPECT_NE(not_known->find("host name is not known"), std::string::npos) << *not_known;
    ASSERT_TRUE(live.process->wait_for_line("Controller connected", START_SECONDS)) << controller->log();

    ASSERT_TRUE(network.open());
    EXPECT_TRUE(
        controller->wait_for_line(machine_line(1, "127.0.0.1", network.port(), "joins: "), START_SECONDS))
        << controller->log() << late.process->log();
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(live.process->exit_code(30), 0) << live.process->log();
    EXPECT_EQ(late.process->exit_code(30), 0) << late.process->log();
    const std::string& log = controller->log();
    EXPECT_EQ(count_lines(log, "Display machine 1 "), 2u) << log;
    EXPECT_EQ(count_lines(log, "Display machine 2 "), 1u) << log;
    EXPECT_EQ(count_lines(live.process->log(), "Controller connected"), 1u) << live.process->log();
    expect_same_state(scratch_.path(), {"display0", "display1"}, log);
}

// A line that is not "host port" (a port out of range, a host without a port), and one that names
// the machine of a line before it, are named with their line numbers and left out; the live machine
// on the line between them runs the show with the controller, as display machine 0, which no second
// connection takes over. A host name of control bytes and bytes that are not UTF-8 is printed
// escaped. The show's pause lets the menu's fade-in end before ExitAll, so that both machines write
// their state at rest.
TEST_F(UnreachedMachines, AMalformedLineIsNamedAndTheOthersAreServed) {
    display_machine live(scratch_.path(), "display0", 0, machine_data::default_set);
    ASSERT_GT(live.port, 0) << live.process->log();
    const std::string live_line = "127.0.0.1 " + std::to_string(live.port) + "\n";
    const std::unique_ptr<kovalu_process> controller = start_show_controller(
        scratch_.path(),
        "127.0.0.1 99999\n" + live_line + "host-without-port\n" + live_line + "bad\x1b[2Jhost\xff 50004\n",
        10, "controller", machine_data::default_set);
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(live.process->exit_code(30), 0) << live.process->log();
    const std::string& log = controller->log();
    EXPECT_EQ(count_lines(log, "servers.dat:1: the port \"99999\" is not a number in 1..65535"), 1u) << log;
    EXPECT_EQ(count_lines(log, "servers.dat:3: \"host-without-port\" is one word; expected \"host port\""),
              1u)
        << log;
    EXPECT_EQ(count_lines(log, "servers.dat:4: the same machine as line 2; the line is left out"), 1u) << log;
    EXPECT_EQ(count_lines(log, "servers.dat:"), 3u) << log;
    EXPECT_EQ(count_lines(log, machine_line(1, "bad\\x1B[2Jhost\\xFF", 50004, "cannot be reached: ")), 1u)
        << log;
    EXPECT_EQ(count_lines(log, "Display machine "), 1u) << log;
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
    EXPECT_EQ(log.find("taken over"), std::string::npos) << log;
    EXPECT_EQ(count_lines(live.process->log(), "Controller connected"), 1u) << live.process->log();
    expect_same_state(scratch_.path(), {"display0"}, log);
}

// With no line of the server list reached, the controller says so and waits on its splash; the
// first machine that comes up starts the show, which it then follows to the end.
TEST_F(UnreachedMachines, WithNoneReachedTheShowWaitsForTheFirst) {
    display_machine late(scratch_.path(), "display0", 0, machine_data::default_set);
    ASSERT_GT(late.port, 0) << late.process->log();
    late_port network(late.port);
    const std::unique_ptr<kovalu_process> controller =
        start_controller(scratch_.path(), {network.port()}, 3, "controller", machine_data::default_set);
    ASSERT_TRUE(controller->wait_for_line("No display machine of servers.dat can be reached", START_SECONDS))
        << controller->log();
    ASSERT_TRUE(network.open());
    EXPECT_TRUE(late.process->wait_for_line("Controller connected", START_SECONDS)) << controller->log();
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(late.process->exit_code(30), 0) << late.process->log();
    const std::string& log = controller->log();
    EXPECT_EQ(count_lines(log, machine_line(0, "127.0.0.1", network.port(), "cannot be reached: ")), 1u)
        << log;
    expect_same_state(scratch_.path(), {"display0"}, log);
}

}  // namespace

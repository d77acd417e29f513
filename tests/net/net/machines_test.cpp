#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "formats/little_endian.h"
#include "net/snapshot_io.h"
#include "net/wire_protocol.h"
#include "platform/socket.h"
#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"
#include "support/show_machines.h"

namespace {

using namespace show_machines;

bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool send_bytes(int port, const bytes& b) {
    const socket_handle s = connect_socket("127.0.0.1", port);
    if (s == invalid_socket) return false;
    send_all(s, b.data(), b.size());
    shutdown_socket(s);
    close_socket(s);
    return true;
}

class Machines : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/xvfb.sh)";
    }
    scratch_directory scratch_{"kvl_machines"};
};

// Whatever a peer sends, the display machine stays up, and serves a real controller afterwards.
TEST_F(Machines, ADisplayMachineSurvivesHostilePeersAndThenSyncs) {
    display_machine display(scratch_.path(), "display");
    ASSERT_GT(display.port, 0) << display.process->log();
    std::mt19937 random(1);
    auto random_bytes = [&](size_t n) {
        bytes b(n);
        for (uint8_t& x : b) x = uint8_t(random());
        return b;
    };
    bytes valid_frames;
    for (int i = 0; i < 300; ++i) {
        uint8_t type = uint8_t(1 + random() % 6);
        bytes data = random_bytes(1 + random() % 300);
        if (type == MESSAGE_CONTROL && data[0] == CONTROL_EXIT) data[0] = CONTROL_READY;
        if (type == MESSAGE_FIRST_CHUNK || type == MESSAGE_MIDDLE_CHUNK) type = MESSAGE_ARCHIVE;
        const bytes m = message(type, data);
        valid_frames.insert(valid_frames.end(), m.begin(), m.end());
    }
    const std::vector<std::pair<const char*, bytes>> attacks = {
        {"truncated frame", framed(100, bytes(10, 1))}, {"oversized length", framed(70000, bytes(64, 1))},
        {"negative length", framed(-5, bytes(64, 1))},  {"zero length", framed(0, bytes(64, 1))},
        {"random bytes", random_bytes(1 << 16)},        {"valid frames, random payloads", valid_frames},
    };
    for (const auto& [name, attack] : attacks) {
        EXPECT_TRUE(send_bytes(display.port, attack)) << name;
        usleep(200000);
        ASSERT_TRUE(display.process->running()) << name << "\n" << display.process->log();
    }
    // An endless chunked archive: the display machine drops it and the connection past the limit.
    {
        const socket_handle s = connect_socket("127.0.0.1", display.port);
        ASSERT_NE(s, invalid_socket);
        const bytes first = message(MESSAGE_FIRST_CHUNK, bytes(ARCHIVE_CHUNK_SIZE, 0xEE));
        const bytes middle = message(MESSAGE_MIDDLE_CHUNK, bytes(ARCHIVE_CHUNK_SIZE, 0xEE));
        bool dropped = !send_all(s, first.data(), first.size());
        for (int i = 0; i < 1000 && !dropped; ++i) dropped = !send_all(s, middle.data(), middle.size());
        EXPECT_TRUE(dropped);
        close_socket(s);
    }
    ASSERT_TRUE(display.process->running()) << display.process->log();

    const std::unique_ptr<kovalu_process> controller = start_controller(scratch_.path(), {display.port});
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(display.process->exit_code(30), 0) << display.process->log();
}

// True when the display machine closed the connection without answering.
bool closed_without_a_word(int port) {
    const socket_handle s = connect_socket("127.0.0.1", port);
    if (s == invalid_socket) return false;
    const bytes ready = message(MESSAGE_CONTROL, {CONTROL_READY});
    send_all(s, ready.data(), ready.size());
    uint8_t byte;
    const bool closed = !receive_exactly(s, &byte, 1);
    close_socket(s);
    return closed;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A display machine that names its controller's host closes a connection from anywhere else at once,
// with a line for each, which says the first time which setting would allow the address.
TEST_F(Machines, APeerThatIsNotConfiguredIsClosedAtOnce) {
    const std::filesystem::path directory =
        machine_directory(scratch_.path(), "display", "Port=0\nControllerHost=10.9.9.9\n");
    kovalu_process display(directory);
    const std::optional<std::string> port =
        display.wait_for_line("Display machine listening on port ", START_SECONDS);
    ASSERT_TRUE(port) << display.log();
    EXPECT_TRUE(closed_without_a_word(std::atoi(port->c_str())));
    const std::optional<std::string> refused = display.wait_for_line("Connection from 127.0.0.1:", 30);
    ASSERT_TRUE(refused) << "the refusal line never came\n" << display.log();
    EXPECT_NE(refused->find(" refused: not an allowed host; name it in [Network] ControllerHost"),
              std::string::npos)
        << *refused;
    EXPECT_TRUE(closed_without_a_word(std::atoi(port->c_str())));
    const std::optional<std::string> again = display.wait_for_line("Connection from 127.0.0.1:", 30);
    ASSERT_TRUE(again) << display.log();
    EXPECT_NE(again->find(" refused: not an allowed host"), std::string::npos) << *again;
    EXPECT_EQ(occurrences(display.log(), "[Network] ControllerHost"), 1u) << display.log();
    EXPECT_TRUE(display.running());
    EXPECT_EQ(display.log().find("Controller connected"), std::string::npos);
}

// A connection that says nothing, one that sends a valid message and falls silent, and one that
// sends a byte a second, all held open ahead of the controller, keep it out not at all: each is
// closed with a line of its own, none is announced, and the show runs to its end in the same state on
// both machines.
TEST_F(Machines, SilentAndSlowConnectionsKeepNoControllerOut) {
    display_machine display(scratch_.path(), "display");
    ASSERT_GT(display.port, 0) << display.process->log();
    const socket_handle idle = connect_socket("127.0.0.1", display.port);
    const socket_handle silent = connect_socket("127.0.0.1", display.port);
    const socket_handle slow = connect_socket("127.0.0.1", display.port);
    ASSERT_NE(idle, invalid_socket);
    ASSERT_NE(silent, invalid_socket);
    ASSERT_NE(slow, invalid_socket);
    const bytes index = message(MESSAGE_INDEXED_VALUE, {0, 0, 0, 0, 1, 0, 0, 0});
    ASSERT_TRUE(send_all(silent, index.data(), index.size()));
    std::mutex pace;
    std::condition_variable stop_dribbling;
    bool stop = false;
    std::thread dribble([&] {
        const bytes archive = message(MESSAGE_ARCHIVE, bytes(1000, 0));
        std::unique_lock lock(pace);
        for (size_t i = 0; i < archive.size() && send_all(slow, &archive[i], 1); ++i)
            if (stop_dribbling.wait_for(lock, std::chrono::seconds(1), [&] { return stop; })) break;
    });
    const std::unique_ptr<kovalu_process> controller = start_controller(scratch_.path(), {display.port});
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(display.process->exit_code(60), 0) << "the display machine never took the controller's exit\n"
                                                 << display.process->log();
    {
        const std::lock_guard lock(pace);
        stop = true;
    }
    stop_dribbling.notify_one();
    dribble.join();
    const std::string& log = display.process->log();
    EXPECT_EQ(count_lines(log, "Controller connected"), 1u) << log;
    for (const socket_handle peer : {idle, silent, slow})
        EXPECT_EQ(
            count_lines(log, "Connection from 127.0.0.1:" + std::to_string(socket_port(peer)) + " closed: "),
            1u)
            << socket_port(peer) << "\n"
            << log;
    EXPECT_EQ(count_lines(log, "Connection from 127.0.0.1:" + std::to_string(socket_port(slow)) +
                                   " closed: a message still unfinished 3 s after its first byte"),
              1u)
        << log;
    close_socket(idle);
    close_socket(silent);
    close_socket(slow);
    const std::string expected = file_bytes(scratch_.path() / "controller/state.bin");
    EXPECT_GT(expected.size(), 100u);
    const std::string actual = file_bytes(scratch_.path() / "display/state.bin");
    EXPECT_TRUE(actual == expected) << first_difference(actual, expected) << "\n" << log;
}

// Openings that cannot be applied, sent while a controller holds the display machine on the default
// data set: three archives of random bytes, and a whole record followed by one cut inside. Each
// connection is closed at once with a line naming its address and what could not be read; the
// controller keeps the display machine, which follows its show to the end in the same state.
TEST_F(Machines, AnOpeningThatCannotBeReadTakesNoDisplayMachine) {
    KVL_NEED(default_data_built(), "the default data set");
    display_machine display(scratch_.path(), "display", 0, machine_data::default_set);
    ASSERT_GT(display.port, 0) << display.process->log();
    const std::unique_ptr<kovalu_process> controller =
        start_controller(scratch_.path(), {display.port}, 10, "controller", machine_data::default_set);
    ASSERT_TRUE(display.process->wait_for_line("Controller connected", START_SECONDS)) << controller->log();

    std::mt19937 random(3);
    auto random_archive = [&] {
        bytes b(2000);
        for (uint8_t& x : b) x = uint8_t(random());
        return message(MESSAGE_ARCHIVE, b);
    };
    const bytes index = message(MESSAGE_INDEXED_VALUE, {INDEXED_VALUE_MACHINE_INDEX, 0, 0, 0, 0, 0, 0, 0});
    const bytes ready = message(MESSAGE_CONTROL, {CONTROL_READY});
    // The selection of a body the show never selects, whole, then the same record cut inside.
    const bytes venus{SNAPSHOT_SELECTION, 1, 0, 10, 0, 'P', 'L', 'N', 'T', '_', 'V', 'E', 'N', 'U', 'S'};
    const std::vector<std::pair<const char*, bytes>> openings = {
        {"archive 1 of its opening cannot be read: ",
         index + random_archive() + random_archive() + random_archive() + ready},
        {"archive 2 of its opening cannot be read: the record of kind 2 at byte 0 runs past the archive's "
         "end",
         index + message(MESSAGE_ARCHIVE, venus) +
             message(MESSAGE_ARCHIVE, bytes(venus.begin(), venus.end() - 3)) + ready},
    };
    for (const auto& [reason, opening] : openings) {
        const std::optional<std::string> closed = closed_for(*display.process, display.port, opening);
        ASSERT_TRUE(closed) << reason << "\n" << display.process->log();
        EXPECT_EQ(closed->find(reason), 0u) << *closed;
    }
    expect_held_to_the_end(*controller, *display.process, scratch_.path());
}

// A controller and two display machines run the show to its ExitAll and end in the same state.
TEST_F(Machines, ThreeMachinesRunAShowAndEndInTheSameState) {
    display_machine first(scratch_.path(), "display0");
    display_machine second(scratch_.path(), "display1");
    ASSERT_GT(first.port, 0) << first.process->log();
    ASSERT_GT(second.port, 0) << second.process->log();
    const std::unique_ptr<kovalu_process> controller =
        start_controller(scratch_.path(), {first.port, second.port});
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(first.process->exit_code(30), 0) << first.process->log();
    EXPECT_EQ(second.process->exit_code(30), 0) << second.process->log();
    const std::string expected = file_bytes(scratch_.path() / "controller/state.bin");
    EXPECT_GT(expected.size(), 100u);
    for (const char* display : {"display0", "display1"}) {
        const std::string actual = file_bytes(scratch_.path() / display / "state.bin");
        EXPECT_TRUE(actual == expected) << display << ": " << first_difference(actual, expected) << "\n"
                                        << controller->log();
    }
}

// The second display machine is killed midway; the other two run to the end all the same.
TEST_F(Machines, ALostDisplayMachineStopsNothing) {
    display_machine first(scratch_.path(), "display0");
    display_machine second(scratch_.path(), "display1");
    ASSERT_GT(first.port, 0) << first.process->log();
    ASSERT_GT(second.port, 0) << second.process->log();
    const std::unique_ptr<kovalu_process> controller =
        start_controller(scratch_.path(), {first.port, second.port});
    ASSERT_TRUE(second.process->wait_for_line("Controller connected", START_SECONDS))
        << second.process->log();
    second.process->signal(SIGKILL);
    EXPECT_EQ(controller->exit_code(START_SECONDS), 0) << controller->log();
    EXPECT_EQ(first.process->exit_code(30), 0) << first.process->log();
}

}  // namespace

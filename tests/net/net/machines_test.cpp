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
#include "support/kovalu_process.h"
#include "support/scratch_directory.h"

namespace {

using bytes = std::vector<uint8_t>;

constexpr int START_SECONDS = 120;

bytes framed(int32_t length, const bytes& payload) {
    bytes f(4);
    put_u32(f.data(), uint32_t(length));
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

bytes message(uint8_t type, const bytes& data) {
    bytes payload{type};
    payload.insert(payload.end(), data.begin(), data.end());
    return framed(int32_t(payload.size()), payload);
}

// Settings of a machine of the tests: no data, any number of copies side by side.
std::string settings(const std::string& network) {
    return "[System]\nMultipleLaunch=1\n[Window]\nWinX=0\nWinY=0\nWinW=160\nWinH=120\n[Network]\nNetworkMode="
           "1\n" +
           network;
}

std::filesystem::path machine_directory(const std::filesystem::path& root, const std::string& name,
                                        const std::string& network) {
    const std::filesystem::path directory = root / name;
    std::filesystem::create_directories(directory);
    write_text(directory / "kovalu.ini", settings(network));
    // The one data file the program cannot start without; empty, the rings are clear.
    std::filesystem::create_directories(directory / "data");
    write_text(directory / "data/saturn_ring_tau.dat", "");
    std::filesystem::create_directories(directory / "locale");
    write_text(directory / "locale/languages.dat", "english.lang\nsecond.lang\n");
    write_text(directory / "locale/english.lang", "NAME: English\nNAME_KEY: LANG_ENGLISH\nISO639: en\n");
    write_text(directory / "locale/second.lang", "NAME: Second\nNAME_KEY: LANG_SECOND\nISO639: xx\n");
    return directory;
}

// A display machine of its own directory; its port as it reports it.
struct display_machine {
    std::unique_ptr<kovalu_process> process;
    int port = 0;

    display_machine(const std::filesystem::path& root, const std::string& name) {
        const std::filesystem::path directory =
            machine_directory(root, name, "Port=0\nMaxArchiveSize=1000000\n");
        process = std::make_unique<kovalu_process>(directory, (directory / "state.bin").string());
        if (std::optional<std::string> line =
                process->wait_for_line("Display machine listening on port ", START_SECONDS))
            port = std::atoi(line->c_str());
    }
};

// A controller whose program has menus and runs a short show (time, switches, a mode, scale,
// selection and colours) that ends with ExitAll in the same step as a last command.
std::unique_ptr<kovalu_process> start_controller(const std::filesystem::path& root,
                                                 const std::vector<int>& ports) {
    std::string servers;
    for (int port : ports) servers += "127.0.0.1 " + std::to_string(port) + "\n";
    const std::filesystem::path directory = machine_directory(root, "controller", "Controler=1\n");
    write_text(directory / "servers.dat", servers);
    std::filesystem::create_directories(directory / "program");
    write_text(directory / "program/programs.dat", "show.def\n");
    const std::string definition =
        "TITLE: Show\nCOMMAND_DEF_FILE: show.kvd\nMENU_FILE: show.menu\nROOT_MENU: MENU_ROOT\n";
    write_text(directory / "program/show.def", "[en]\n" + definition + "[xx]\n" + definition);
    write_text(directory / "program/show.menu",
               "[MENU_ROOT]\nCHILD_MENU: MENU_SUB\nCHILD_MENU: MENU_LANGUAGE\nCHILD_MENU: MENU_GONE\n"
               "ITEM_COMMAND: MENU_CMD_EXIT_ALL\n[MENU_SUB]\nITEM_COMMAND: MENU_CMD_EXIT_ALL\n");
    write_text(directory / "program/show.kvd",
               "DefCommandSet[INIT]\n\tStartSequence(SHOW)\n\n"
               "DefCommandSet[CHANGE]\n\tSetMode(ZOOM, ZOOM_2)\n\n"
               "DefSequence[SHOW]\n\tSetJDTT(2451545)\n\tSwitchOn(SUN_DISP, PLANET_DISP)\n\tSetScale(7)\n"
               "\tPause(3)\n\tAddSelection(PLNT_MARS)\n\tSetColors(\"MenuTitle:#FF0000\")\n"
               "\tExecCommandSet(CHANGE)\n\tSwitchOff(SUN_DISP)\n\tPause(1)\n\tSetScale(8)\n\tExitAll()\n");
    return std::make_unique<kovalu_process>(directory, (directory / "state.bin").string());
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

std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where two state files part: the engine records come last, so the distance from the end tells
// which one differs.
std::string first_difference(const std::string& actual, const std::string& expected) {
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    if (at == actual.size() && at == expected.size()) return "the same";
    return "differs at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) + " (" +
           std::to_string(expected.size() - std::min(at, expected.size())) + " before the expected end)";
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

size_t count_lines(const std::string& log, const std::string& start) {
    size_t n = 0;
    for (size_t at = 0; (at = log.find(start, at)) != std::string::npos; at += start.size())
        n += at == 0 || log[at - 1] == '\n';
    return n;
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

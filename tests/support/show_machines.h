#pragma once
// Whole machines of a show for the network tests: a display machine and a controller of their own
// directories (no data but what the program cannot start without, or the default data set), the
// controller's program running a show, the message frames a peer sends, and the comparison of the state
// archives written at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/little_endian.h"
#include "platform/socket.h"
#include "support/kovalu_process.h"

namespace show_machines {

using bytes = std::vector<uint8_t>;

constexpr int START_SECONDS = 120;

inline bytes framed(int32_t length, const bytes& payload) {
    bytes f(4);
    put_u32(f.data(), uint32_t(length));
    f.insert(f.end(), payload.begin(), payload.end());
    return f;
}

inline bytes message(uint8_t type, const bytes& data) {
    bytes payload{type};
    payload.insert(payload.end(), data.begin(), data.end());
    return framed(int32_t(payload.size()), payload);
}

// Settings of a machine of the tests: no data, any number of copies side by side.
inline std::string settings(const std::string& network) {
    return "[System]\nMultipleLaunch=1\n[Window]\nWinX=0\nWinY=0\nWinW=160\nWinH=120\n[Network]\nNetworkMode="
           "1\n" +
           network;
}

// Where a machine's data come from.
enum class machine_data {
    stub,         // the one data file the program cannot start without, and two languages
    default_set,  // the default data set of the source tree, read where it is
};

// The directories of the default data set but the programs, which stay the machine's own.
inline std::string default_set_directories() {
    const std::string data = std::string(KVL_SOURCE_DIR) + "/data/";
    std::string keys = "[Directory]\nData=" + data + "\n";
    for (const char* key : {"Locale", "Textures", "Skyline", "Media", "Spacecraft"}) {
        std::string folder = key;
        folder[0] = char(std::tolower(folder[0]));
        keys += std::string(key) + "=" + data + folder + "\n";
    }
    return keys;
}

inline std::filesystem::path machine_directory(const std::filesystem::path& root, const std::string& name,
                                               const std::string& network,
                                               machine_data data = machine_data::stub) {
    const std::filesystem::path directory = root / name;
    std::filesystem::create_directories(directory);
    if (data == machine_data::default_set) {
        write_text(directory / "kovalu.ini", settings(network) + default_set_directories());
        return directory;
    }
    write_text(directory / "kovalu.ini", settings(network));
    // A data directory without the data set: the program starts on it all the same.
    std::filesystem::create_directories(directory / "data");
    write_text(directory / "data/saturn_ring_tau.dat", "");
    std::filesystem::create_directories(directory / "locale");
    write_text(directory / "locale/languages.dat", "english.lang\nsecond.lang\n");
    write_text(directory / "locale/english.lang", "NAME: English\nNAME_KEY: LANG_ENGLISH\nISO639: en\n");
    write_text(directory / "locale/second.lang", "NAME: Second\nNAME_KEY: LANG_SECOND\nISO639: xx\n");
    return directory;
}

// A display machine of its own directory, on `port` (0: any free one); its port as it reports it.
struct display_machine {
    std::unique_ptr<kovalu_process> process;
    int port = 0;

    display_machine(const std::filesystem::path& root, const std::string& name, int on_port = 0,
                    machine_data data = machine_data::stub) {
        const std::filesystem::path directory = machine_directory(
            root, name, "Port=" + std::to_string(on_port) + "\nMaxArchiveSize=1000000\n", data);
        process = std::make_unique<kovalu_process>(directory, (directory / "state.bin").string());
        if (std::optional<std::string> line =
                process->wait_for_line("Display machine listening on port ", START_SECONDS))
            port = std::atoi(line->c_str());
    }
};

// A controller whose program has menus and runs a short show (time, switches, a mode, scale,
// selection and colours) that ends with ExitAll in the same step as a last command. The show's first
// pause, `pause_seconds` long, is where a test does what it does to the machines.
// `servers` is the server list's text.
inline std::unique_ptr<kovalu_process> start_show_controller(const std::filesystem::path& root,
                                                             const std::string& servers, int pause_seconds,
                                                             const std::string& name, machine_data data) {
    const std::filesystem::path directory = machine_directory(root, name, "Controler=1\n", data);
    write_text(directory / "servers.dat", servers);
    std::filesystem::create_directories(directory / "program");
    write_text(directory / "program/programs.dat", "show.def\n");
    const std::string definition =
        "TITLE: Show\nCOMMAND_DEF_FILE: show.kvd\nMENU_FILE: show.menu\nROOT_MENU: MENU_ROOT\n";
    write_text(directory / "program/show.def", "[en]\n" + definition + "[xx]\n" + definition);
    write_text(directory / "program/show.menu",
               "[MENU_ROOT]\nCHILD_MENU: MENU_SUB\nCHILD_MENU: MENU_LANGUAGE\nCHILD_MENU: MENU_GONE\n"
               "ITEM_COMMAND: MENU_CMD_EXIT_ALL\n[MENU_SUB]\nITEM_COMMAND: MENU_CMD_EXIT_ALL\n");
    write_text(
        directory / "program/show.kvd",
        "DefCommandSet[INIT]\n\tStartSequence(SHOW)\n\n"
        "DefCommandSet[CHANGE]\n\tSetMode(ZOOM, ZOOM_2)\n\n"
        "DefSequence[SHOW]\n\tSetJDTT(2451545)\n\tSwitchOn(SUN_DISP, PLANET_DISP)\n\tSetScale(7)\n"
        "\tPause(" +
            std::to_string(pause_seconds) +
            ")\n\tAddSelection(PLNT_MARS)\n\tSetColors(\"MenuTitle:#FF0000\")\n"
            "\tExecCommandSet(CHANGE)\n\tSwitchOff(SUN_DISP)\n\tPause(1)\n\tSetScale(8)\n\tExitAll()\n");
    return std::make_unique<kovalu_process>(directory, (directory / "state.bin").string());
}

// The same for display machines on this host at `ports`, in their order.
inline std::unique_ptr<kovalu_process> start_controller(const std::filesystem::path& root,
                                                        const std::vector<int>& ports, int pause_seconds = 3,
                                                        const std::string& name = "controller",
                                                        machine_data data = machine_data::stub) {
    std::string servers;
    for (int port : ports) servers += "127.0.0.1 " + std::to_string(port) + "\n";
    return start_show_controller(root, servers, pause_seconds, name, data);
}

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Where two state files part: the engine records come last, so the distance from the end tells
// which one differs.
inline std::string first_difference(const std::string& actual, const std::string& expected) {
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    if (at == actual.size() && at == expected.size()) return "the same";
    return "differs at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) + " (" +
           std::to_string(expected.size() - std::min(at, expected.size())) + " before the expected end)";
}

inline size_t count_lines(const std::string& log, const std::string& start) {
    size_t n = 0;
    for (size_t at = 0; (at = log.find(start, at)) != std::string::npos; at += start.size())
        n += at == 0 || log[at - 1] == '\n';
    return n;
}

// `opening` sent to the display machine at `port` on a connection of its own: the rest of the line
// that says why the machine closed it ("Connection from ADDRESS closed: "), when one came within 30 s.
inline std::optional<std::string> closed_for(kovalu_process& display, int port, const bytes& opening) {
    const socket_handle s = connect_socket("127.0.0.1", port);
    if (s == invalid_socket) return std::nullopt;
    const std::string from = "Connection from 127.0.0.1:" + std::to_string(socket_port(s)) + " closed: ";
    send_all(s, opening.data(), opening.size());
    std::optional<std::string> closed = display.wait_for_line(from, 30);
    close_socket(s);
    return closed;
}

// The show ran to its end with the display machine held by its controller throughout: both ended
// well, no other connection took the machine, and both wrote the same state (in their directories
// "controller" and "display" under `root`).
inline void expect_held_to_the_end(kovalu_process& controller, kovalu_process& display,
                                   const std::filesystem::path& root) {
    EXPECT_EQ(controller.exit_code(START_SECONDS), 0) << controller.log();
    EXPECT_EQ(display.exit_code(30), 0) << display.log();
    EXPECT_EQ(count_lines(display.log(), "Controller connected"), 1u) << display.log();
    EXPECT_EQ(controller.log().find("taken over"), std::string::npos) << controller.log();
    const std::string expected = file_bytes(root / "controller/state.bin");
    EXPECT_GT(expected.size(), 100u);
    const std::string actual = file_bytes(root / "display/state.bin");
    EXPECT_TRUE(actual == expected) << first_difference(actual, expected) << "\n" << display.log();
}

}  // namespace show_machines

#pragma once
// Input through the X server as a user gives it (xdotool), for whole-program runs on an X server of
// the test's own (private_x_display.h).
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/private_x_display.h"
#include "support/program_run.h"

inline bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Asked of the shell, not of xdotool, which fails without a display as if it were missing.
inline bool xdotool_installed() {
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// The X window of this process's Kovalu window, the one made last (the splash window goes before the
// main window comes); "" while there is none.
inline std::string kovalu_window() {
    const std::string command =
        "xdotool search --onlyvisible --pid " + std::to_string(getpid()) + " --name Kovalu 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return {};
    std::array<char, 64> line{};
    std::string id;
    while (std::fgets(line.data(), int(line.size()), out)) id = line.data();
    pclose(out);
    while (!id.empty() && (id.back() == '\n' || id.back() == '\r')) id.pop_back();
    return id;
}

// The X server of the test process's own, which every run of the process shares.
inline private_x_display& own_x_display() {
    static private_x_display display;
    return display;
}

// A whole run on that X server.
class x_input_run : public data_copy_run {
  protected:
    using data_copy_run::data_copy_run;
    void SetUp() override {
        ASSERT_TRUE(own_x_display().ready()) << "no Xvfb of its own";
        data_copy_run::SetUp();
    }
};

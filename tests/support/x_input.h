#pragma once
// Input through the X server as a user gives it (xdotool), for whole-program runs on an X server of
// the test's own (private_x_display.h).
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "app/main_window.h"
#include "platform/keycodes.h"
#include "support/drawn_frame.h"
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

// Waits for the first frame and the window, gives it the keyboard and answers its X id ("" when any
// of it never came).
inline std::string focused_kovalu_window() {
    using namespace std::chrono_literals;
    std::string window;
    if (!first_frame_drawn(drawn_date()) ||
        !wait_for([&window] { return !(window = kovalu_window()).empty(); }, 30s))
        return {};
    const bool focused =
        xdotool("windowfocus --sync " + window) && wait_for([] { return window_active.load(); }, 30s);
    return focused ? window : std::string();
}

// A whole run that `user` drives once the window has the keyboard; `focused` tells whether it ever
// had it. The run's exit code.
inline int run_kovalu_focused(bool& focused, const std::function<void()>& user) {
    return run_kovalu_driven([&focused, &user] {
        focused = !focused_kovalu_window().empty();
        if (focused) user();
    });
}

// A function key pressed as a user does: down until Kovalu has it, up, and, for a key that runs a
// command set, on until a frame shows what the set changed.
struct key_press {
    bool seen_down = false, seen_up = false, drawn = true;
};
inline key_press press_function_key(int number, bool changes_the_frame = true) {
    using namespace std::chrono_literals;
    const int key = vk_f1 + number - 1;
    const std::string name = "F" + std::to_string(number);
    const frame_signature before = drawn_signature();
    key_press p;
    xdotool("keydown " + name);
    p.seen_down = wait_for([key] { return key_is_down(key); }, 30s);
    xdotool("keyup " + name);
    p.seen_up = wait_for([key] { return !key_is_down(key); }, 30s);
    if (changes_the_frame) p.drawn = wait_for([&before] { return drawn_signature() != before; }, 60s);
    return p;
}

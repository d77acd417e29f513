#pragma once
// The top-level windows of the test's X server as xdotool lists them: for whole-program runs whose
// message boxes are windows of a process of their own.
#include <signal.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/first_frame_stop.h"
#include "support/kovalu_process.h"
#include "support/scoped_env.h"

inline std::vector<std::string> output_lines(const std::string& command) {
    std::vector<std::string> lines;
    FILE* out = popen((command + " 2>/dev/null").c_str(), "r");
    if (!out) return lines;
    std::array<char, 256> line{};
    while (std::fgets(line.data(), int(line.size()), out)) {
        std::string text = line.data();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        lines.push_back(text);
    }
    pclose(out);
    return lines;
}

// The top-level X window of that name, "" while there is none. Asked window by window: a message box
// names itself in UTF-8 only, which a search by name does not match, and has no class (but an empty
// class name matches).
inline std::string top_window_named(const std::string& name) {
    for (const std::string& window : output_lines("xdotool search --maxdepth 1 --classname ''"))
        if (const std::vector<std::string> title = output_lines("xdotool getwindowname " + window);
            !title.empty() && title.front() == name)
            return window;
    return {};
}

// A kovalu_process started under this stops itself once its first frame is on the screen.
struct stop_at_first_frame {
    scoped_env variable{STOP_AFTER_FIRST_FRAME_VARIABLE, "1"};
};

// The view's window of a process started under stop_at_first_frame, once its first frame is on the
// screen and it runs on; "" when it never came that far.
inline std::string kovalu_on_screen(kovalu_process& kovalu) {
    if (!kovalu.wait_stopped(600)) return {};
    kovalu.signal(SIGCONT);
    return top_window_named("Kovalu");
}

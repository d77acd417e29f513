#pragma once
// The top-level windows of the test's X server as xdotool lists them, and a whole-program run as a
// process of its own with its message boxes shown.
#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/first_frame_stop.h"
#include "support/kovalu_process.h"
#include "support/scoped_env.h"
#include "support/x_input.h"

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

// The top-level X window of that name, "" while there is none. Asked window by window: a window may
// name itself in UTF-8 only, which a search by name does not match, and have no class (but an empty
// class name matches).
inline std::string top_window_named(const std::string& name) {
    for (const std::string& window : output_lines("xdotool search --maxdepth 1 --classname ''"))
        if (const std::vector<std::string> title = output_lines("xdotool getwindowname " + window);
            !title.empty() && title.front() == name)
            return window;
    return {};
}

// A kovalu_process on the copy's "run.ini" with its message boxes shown (or as `no_dialogs` sets
// KOVALU_NO_DIALOGS), once its first frame is on the screen and its window has the keyboard; `window`
// stays "" when it never came that far.
inline std::unique_ptr<kovalu_process> kovalu_with_boxes_on_screen(std::string& window,
                                                                   const char* no_dialogs = "0") {
    using namespace std::chrono_literals;
    std::unique_ptr<kovalu_process> kovalu;
    {
        const scoped_env stop(STOP_AFTER_FIRST_FRAME_VARIABLE, "1");  // stops itself at its first frame
        kovalu = std::make_unique<kovalu_process>(".", "", "run.ini", no_dialogs);
    }
    window.clear();
    if (!kovalu->wait_stopped(600)) return kovalu;
    kovalu->signal(SIGCONT);
    window = top_window_named("Kovalu");
    if (!window.empty()) xdotool("windowfocus --sync " + window);
    std::this_thread::sleep_for(2s);
    return kovalu;
}

// What a user meets first after a start that printed refusals: the window came, and it answers the
// keyboard (Esc asks whether to quit), so its loop is not stuck on a file. Call through
// ASSERT_NO_FATAL_FAILURE.
inline void expect_window_that_answers(kovalu_process& kovalu, const std::string& window) {
    ASSERT_FALSE(window.empty()) << "the first frame never showed: " << kovalu.log();
    xdotool("key Escape");
    EXPECT_TRUE(kovalu.wait_for_line("Quit: Quit Kovalu?", 120).has_value())
        << "the window does not answer: " << kovalu.log();
    EXPECT_TRUE(kovalu.running()) << kovalu.log();
}

// The real program on a copy of the default data set, asked to quit with Esc under each value of the
// switch KOVALU_NO_DIALOGS: with "0" the question shows as a box in the window, and Enter there
// answers No, so the program goes on; with "1" (as with any other non-empty value) no box shows, the
// question goes to stderr with its default answer, No, and the program goes on as well. Esc pressed
// again while the question shows answers No, and the question is never asked twice; an Esc typed
// before the box showed does not answer it. The program runs as a process of its own, as a user
// starts it, the switch in its environment.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/program_run.h"
#include "support/top_windows.h"
#include "support/window_box.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

class DialogSwitchRun : public x_input_run {
  protected:
    DialogSwitchRun() : x_input_run("kvl_dialog_switch_run") {}
};

struct switch_case {
    const char* value;
    bool box_shows;
};

constexpr switch_case switch_cases[] = {{"0", true}, {"1", false}};

TEST_F(DialogSwitchRun, ZeroShowsTheQuitQuestionAndOneKeepsItOnStderr) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    for (const switch_case& c : switch_cases) {
        SCOPED_TRACE(std::string("KOVALU_NO_DIALOGS=") + c.value);
        std::string window;
        const std::unique_ptr<kovalu_process> started = kovalu_with_boxes_on_screen(window, c.value);
        kovalu_process& kovalu = *started;
        ASSERT_FALSE(window.empty()) << "the first frame never showed: " << kovalu.log();
        xdotool("key Escape");
        bool box = false, on_stderr = false;
        wait_for(
            [&] {
                box = box_on_screen(window).has_value();
                on_stderr = !box && kovalu.wait_for_line("Quit: Quit Kovalu?", 1).has_value();
                return box || on_stderr;
            },
            60s);
        EXPECT_EQ(box, c.box_shows) << kovalu.log();
        EXPECT_EQ(on_stderr, !c.box_shows) << kovalu.log();
        if (box) {
            std::this_thread::sleep_for(1s);
            xdotool("key Return");
            EXPECT_TRUE(box_gone(window, 30s)) << "Enter left it open";
        }
        std::this_thread::sleep_for(2s);
        EXPECT_TRUE(kovalu.running()) << "the answer was not No: " << kovalu.log();
    }
}

// `keys` at the window until the question shows; false when it never showed. Keys `at_once` are
// typed while the program is stopped, so that it reads them together however long a key takes to
// reach it: typed one by one, the second can come after the box has shown on a busy machine, and
// then it answers the box as it should.
bool ask_to_quit(kovalu_process& kovalu, const std::string& window, const std::string& keys, bool at_once) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        xdotool("windowfocus --sync " + window);
        std::this_thread::sleep_for(2s);
        if (at_once) {
            kovalu.signal(SIGSTOP);
            if (!kovalu.wait_stopped(60)) {
                ADD_FAILURE() << "the program did not stop to be typed at";
                return false;
            }
        }
        xdotool("key " + keys);
        if (at_once) kovalu.signal(SIGCONT);
        if (box_shows(window, 10s)) return true;
    }
    return false;
}

struct second_escape_case {
    const char* name;
    bool with_the_first;  // sent with the Esc that asks, then the box answered No with Enter
};

constexpr second_escape_case second_escape_cases[] = {
    {"Esc pressed as the box shows", false},
    {"Esc pressed twice at once, then No", true},
};

TEST_F(DialogSwitchRun, EscAtTheQuitQuestionAnswersNoAndTheQuestionIsAskedOnce) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    std::string window;
    const std::unique_ptr<kovalu_process> started = kovalu_with_boxes_on_screen(window);
    kovalu_process& kovalu = *started;
    ASSERT_FALSE(window.empty()) << "the first frame never showed: " << kovalu.log();
    for (const second_escape_case& c : second_escape_cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            ask_to_quit(kovalu, window, c.with_the_first ? "Escape Escape" : "Escape", c.with_the_first))
            << "the question never showed: " << kovalu.log();
        std::this_thread::sleep_for(1s);
        if (!c.with_the_first) {
            xdotool("key Escape");
        } else {
            EXPECT_TRUE(box_on_screen(window).has_value()) << "the box went without an answer";
            xdotool("key Return");
        }
        EXPECT_TRUE(box_gone(window, 30s)) << "the box stayed";
        // A second question would show by now.
        std::this_thread::sleep_for(5s);
        EXPECT_FALSE(box_on_screen(window).has_value()) << "the question was asked again";
        EXPECT_TRUE(kovalu.running()) << "the answer was not No: " << kovalu.log();
        // Whatever the case left open goes, so that the next case starts on the view.
        for (int i = 0; i < 4 && box_on_screen(window); ++i) {
            xdotool("key Return");
            box_gone(window, 30s);
            std::this_thread::sleep_for(3s);
        }
    }
}

}  // namespace

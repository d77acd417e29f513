// The real program on a copy of the default data set, asked to quit with Esc under each value of the
// switch KOVALU_NO_DIALOGS: with "0" the question shows as a box on the X server, and Enter there
// answers No, so the program goes on; with "1" (as with any other non-empty value) no box shows, the
// question goes to stderr with its default answer, No, and the program goes on as well. Esc pressed
// again while the question shows answers No, and the question is never asked twice. The program
// runs as a process of its own, as the box is a child it forks.
#include <gtest/gtest.h>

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
        std::string box;
        bool on_stderr = false;
        wait_for(
            [&] {
                box = top_window_named("Quit");
                on_stderr = box.empty() && kovalu.wait_for_line("Quit: Quit Kovalu?", 1).has_value();
                return !box.empty() || on_stderr;
            },
            60s);
        EXPECT_EQ(!box.empty(), c.box_shows) << kovalu.log();
        EXPECT_EQ(on_stderr, !c.box_shows) << kovalu.log();
        if (!box.empty()) {
            xdotool("windowfocus --sync " + box);
            xdotool("key Return");
            EXPECT_TRUE(wait_for([] { return top_window_named("Quit").empty(); }, 30s))
                << "Enter left it open";
        }
        std::this_thread::sleep_for(2s);
        EXPECT_TRUE(kovalu.running()) << "the answer was not No: " << kovalu.log();
    }
}

// `keys` at the window until the question shows; the box's window, or "" when it never showed.
std::string ask_to_quit(const std::string& window, const std::string& keys) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        xdotool("windowfocus --sync " + window);
        std::this_thread::sleep_for(2s);
        xdotool("key " + keys);
        std::string box;
        if (wait_for([&box] { return !(box = top_window_named("Quit")).empty(); }, 10s)) return box;
    }
    return {};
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
        const std::string box = ask_to_quit(window, c.with_the_first ? "Escape Escape" : "Escape");
        ASSERT_FALSE(box.empty()) << "the question never showed: " << kovalu.log();
        if (!c.with_the_first) {
            xdotool("key Escape");
        } else {
            std::this_thread::sleep_for(1s);
            EXPECT_FALSE(top_window_named("Quit").empty()) << "the box went without an answer";
            xdotool("windowfocus --sync " + box);
            xdotool("key Return");
        }
        EXPECT_TRUE(wait_for([] { return top_window_named("Quit").empty(); }, 30s)) << "the box stayed";
        // A second question would show by now.
        std::this_thread::sleep_for(5s);
        EXPECT_TRUE(top_window_named("Quit").empty()) << "the question was asked again";
        EXPECT_TRUE(kovalu.running()) << "the answer was not No: " << kovalu.log();
        // Whatever the case left open goes, so that the next case starts on the view.
        for (int i = 0; i < 4; ++i) {
            const std::string again = top_window_named("Quit");
            if (again.empty()) break;
            xdotool("windowfocus --sync " + again);
            xdotool("key Return");
            wait_for([] { return top_window_named("Quit").empty(); }, 30s);
            std::this_thread::sleep_for(3s);
        }
    }
}

}  // namespace

// The real program on a copy of the default data set, on an X server with no window manager, its
// message boxes shown: once a box has been answered, by a key or by a click, the dialog that was open
// and the dialogs opened later take what is typed at them. Each case ends with a command file loaded
// by the name typed into the load dialog; the file paints the view in a colour of its own, which the
// screen then shows. Before the fix the key that asked for the box (Enter at the dialog, Esc at the
// view) stayed held for the dialogs and took every letter from their fields.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/program_run.h"
#include "support/screen_picture.h"
#include "support/top_windows.h"
#include "support/window_box.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

class TypingAfterABoxRun : public x_input_run {
  protected:
    TypingAfterABoxRun() : x_input_run("kvl_typing_after_a_box_run") {}
};

struct colour {
    int r, g, b;
};

// The share of the window's pixels within a small distance of the colour.
double share_of(const picture& p, colour c) {
    int near = 0, all = 0;
    for (int y = 0; y < p.height(); y += 4)
        for (int x = 0; x < p.width(); x += 4) {
            const unsigned char* q = p.at(x, y);
            ++all;
            if (std::abs(q[0] - c.r) + std::abs(q[1] - c.g) + std::abs(q[2] - c.b) < 60) ++near;
        }
    return all > 0 ? double(near) / all : 0;
}

bool screen_shows(const std::string& window, colour c) {
    picture p;
    return read_screen(geometry_of(window), p) && share_of(p, c) > 0.5;
}

// The box once it shows answered by `answer`; false when it never showed or stayed.
bool answer_box(const std::string& window, bool (*answer)(const std::string&)) {
    if (!box_shows(window, 30s)) return false;
    std::this_thread::sleep_for(1s);  // a key typed before it showed would not answer it
    const bool answered = answer(window) && box_gone(window, 30s);
    std::this_thread::sleep_for(2s);
    return answered;
}

bool enter(const std::string&) {
    return xdotool("key Return");
}

// "No" of Yes and No.
bool click_last_button(const std::string& window) {
    return click_box_button(window, 1);
}

void open_load_dialog() {
    xdotool("key ctrl+o");
    std::this_thread::sleep_for(3s);
}

void type_name(const std::string& name) {
    xdotool("type --delay 50 " + name);
    std::this_thread::sleep_for(1s);
    xdotool("key Return");
}

// The quit question asked with Esc and answered No by `answer`, then the load dialog opened.
std::function<bool(const std::string&)> quit_answered_no(bool (*answer)(const std::string&)) {
    return [answer](const std::string& window) {
        xdotool("key Escape");
        const bool answered = answer_box(window, answer);
        open_load_dialog();
        return answered;
    };
}

struct box_case {
    const char* name;
    const char* file;
    colour painted;
    // Asks for the box in the window and answers it, leaving the load dialog open; false when the
    // box never showed or never went.
    std::function<bool(const std::string&)> box;
};

const box_case cases[] = {
    {"File not found answered with Enter, then the same dialog",
     "red.kvd",
     {240, 40, 80},
     [](const std::string& window) {
         open_load_dialog();
         type_name("nothere");
         const bool answered = answer_box(window, enter);
         xdotool("key --delay 50 BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace");
         return answered;
     }},
    {"the quit question answered No with Enter, then the load dialog",
     "green.kvd",
     {40, 240, 80},
     quit_answered_no(enter)},
    {"the quit question answered No with a click, then the load dialog",
     "blue.kvd",
     {40, 80, 240},
     quit_answered_no(click_last_button)},
};

std::string hex(colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

TEST_F(TypingAfterABoxRun, TheDialogsTakeTypedNamesAfterABoxIsAnswered) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    for (const box_case& c : cases)
        write_text(c.file, "DefCommandSet[STATE]\n\tSetColors(Blackout: " + hex(c.painted) +
                               ")\n\tEnterSubMode(SUBMODE_BLACKOUT)\n");
    std::string window;
    const std::unique_ptr<kovalu_process> started = kovalu_with_boxes_on_screen(window);
    kovalu_process& kovalu = *started;
    ASSERT_FALSE(window.empty()) << "the first frame never showed: " << kovalu.log();
    for (const box_case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.box(window)) << "the box never showed, or stayed";
        type_name(c.file);
        EXPECT_TRUE(wait_for([&] { return screen_shows(window, c.painted); }, 30s))
            << "the name typed did not load " << c.file;
        // A box asking about a name again would show by now.
        if (box_on_screen(window)) {
            ADD_FAILURE() << "a box showed after the name was typed";
            answer_box(window, enter);
        }
        ASSERT_TRUE(kovalu.running()) << kovalu.log();
    }
}

}  // namespace

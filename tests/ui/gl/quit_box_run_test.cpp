// The real program on a copy of the default data set, on an X server of the test's own, its message
// boxes shown: Esc asks whether to quit in a box of the window's own UI, as its other dialogs are, in
// the interface font. Its Latin letters stand as tall as the Japanese beside them, in either language
// (before the fix the box was the X server's, its Latin letters 9 px beside 17 px kana). Esc and
// Enter answer No, and the program goes on; a click on Yes ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/default_data.h"
#include "support/kovalu_process.h"
#include "support/program_run.h"
#include "support/screen_picture.h"
#include "support/top_windows.h"
#include "support/window_box.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

class QuitBoxRun : public x_input_run {
  protected:
    QuitBoxRun() : x_input_run("kvl_quit_box_run") {}
};

// A glyph, or a piece of one, of the box's text: columns with ink, and the rows that ink spans.
struct ink_run {
    int left, right, top, bottom;
    int height() const { return bottom - top + 1; }
};

// Antialiased edges count, so that a letter stays one run.
bool ink(const picture& p, int x, int y) {
    return p.level(x, y) < 160;
}

// The runs of the box's first line of text, left to right.
std::vector<ink_run> first_line(const picture& p, const box_frame& b) {
    const auto row_has_ink = [&](int y) {
        for (int x = b.left + 2; x < b.right - 2; ++x)
            if (ink(p, x, y)) return true;
        return false;
    };
    int top = b.title_bottom + 1;
    while (top < b.bottom && !row_has_ink(top)) ++top;
    int bottom = top;
    while (bottom + 1 < b.bottom && row_has_ink(bottom + 1)) ++bottom;
    std::vector<ink_run> runs;
    for (int x = b.left + 2; x < b.right - 2; ++x) {
        int first = -1, last = -1;
        for (int y = top; y <= bottom; ++y)
            if (ink(p, x, y)) {
                if (first < 0) first = y;
                last = y;
            }
        if (first < 0) continue;
        if (!runs.empty() && runs.back().right == x - 1) {
            ink_run& r = runs.back();
            r.right = x;
            r.top = std::min(r.top, first);
            r.bottom = std::max(r.bottom, last);
        } else {
            runs.push_back({x, x, first, last});
        }
    }
    return runs;
}

// From the top of the tallest letter to the baseline, the row most of them end on: a tail below it
// (of the "Q" of "Quit") does not count.
int height_above_baseline(const std::vector<ink_run>& runs) {
    std::map<int, int> ends;
    int top = INT_MAX;
    for (const ink_run& r : runs) {
        ++ends[r.bottom];
        top = std::min(top, r.top);
    }
    const auto baseline = std::max_element(ends.begin(), ends.end(),
                                           [](const auto& a, const auto& b) { return a.second < b.second; });
    return baseline == ends.end() ? 0 : baseline->first - top + 1;
}

std::string describe(const std::vector<ink_run>& runs) {
    std::string text;
    for (const ink_run& r : runs)
        text += "[" + std::to_string(r.left) + ".." + std::to_string(r.right) + ", rows " +
                std::to_string(r.top) + ".." + std::to_string(r.bottom) + "] ";
    return text;
}

// The question in the window; false when it never showed.
bool ask(const std::string& window) {
    xdotool("key Escape");
    if (!box_shows(window, 60s)) return false;
    std::this_thread::sleep_for(1s);  // a key typed before it showed would not answer it
    return true;
}

// Whether the program is still running a while after the box went: the answer was No.
bool answered_no(const std::string& window, kovalu_process& kovalu) {
    if (!box_gone(window, 30s)) return false;
    std::this_thread::sleep_for(2s);
    return kovalu.running();
}

// "Kovalu" and the glyphs of the question, measured on the screen; in English the whole line.
struct measured {
    int latin = 0;     // "Kovalu", or the English line, to its baseline
    int japanese = 0;  // "を", beside it
};

measured measure(const picture& p, const box_frame& b, bool japanese) {
    const std::vector<ink_run> runs = first_line(p, b);
    SCOPED_TRACE("the runs of ink of the question: " + describe(runs));
    measured m;
    if (!japanese) {
        EXPECT_GE(runs.size(), 8u);
        m.latin = height_above_baseline(runs);
        return m;
    }
    // "Kovalu", one run a letter, stands on one baseline; "を" follows.
    constexpr size_t letters = 6;
    if (runs.size() <= letters) {
        ADD_FAILURE() << "too few glyphs";
        return m;
    }
    const std::vector<ink_run> latin(runs.begin(), runs.begin() + letters);
    for (const ink_run& r : latin) EXPECT_EQ(r.bottom, latin.front().bottom) << "not the letters of Kovalu";
    m.latin = height_above_baseline(latin);
    m.japanese = runs[letters].height();
    return m;
}

TEST_F(QuitBoxRun, TheQuestionIsInTheInterfaceFontAndAnswersAsBefore) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    int english_latin = 0;
    for (const char* code : {"en", "ja"}) {
        SCOPED_TRACE(code);
        const bool japanese = std::string(code) == "ja";
        set_start_language(code);
        std::string window;
        const std::unique_ptr<kovalu_process> started = kovalu_with_boxes_on_screen(window);
        kovalu_process& kovalu = *started;
        ASSERT_FALSE(window.empty()) << "the first frame never showed: " << kovalu.log();
        ASSERT_TRUE(ask(window)) << "no box in the window: " << kovalu.log();
        picture p;
        ASSERT_TRUE(read_screen(geometry_of(window), p));
        const std::optional<box_frame> b = box_in(p);
        ASSERT_TRUE(b.has_value()) << "the box went without an answer";
        const measured m = measure(p, *b, japanese);
        if (japanese) {
            EXPECT_NEAR(m.latin, m.japanese, 2) << "\"Kovalu\" beside \"を\"";
            EXPECT_NEAR(english_latin, m.japanese, 2) << "the English question beside \"を\"";
        } else {
            english_latin = m.latin;
        }
        xdotool("key Escape");
        EXPECT_TRUE(answered_no(window, kovalu)) << "Esc: " << kovalu.log();
        ASSERT_TRUE(ask(window)) << "not asked again: " << kovalu.log();
        xdotool("key Return");
        EXPECT_TRUE(answered_no(window, kovalu)) << "Enter: " << kovalu.log();
        ASSERT_TRUE(ask(window)) << "not asked again: " << kovalu.log();
        EXPECT_TRUE(click_box_button(window, 0)) << "no Yes button";
        EXPECT_EQ(kovalu.exit_code(60), 0) << "Yes did not end it: " << kovalu.log();
    }
}

}  // namespace

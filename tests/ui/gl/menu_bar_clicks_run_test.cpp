// Kovalu on a copy of the default data set, its menu bar and dialogs used through the X server as a
// user does: a click on the drawn text of each item of the Language menu (right-aligned at the end of
// the bar, found on the screen) switches to that language; Esc closes each dialog, and the keys then
// reach the view again; Esc closes a menu opened from its title and leaves the title as it was before,
// the pointer still resting on it. Help > About, chosen by its drawn text, closes with Enter as with
// its OK button.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "formats/modes.h"
#include "platform/dialogs.h"
#include "platform/window_ui.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "support/screen_picture.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

class MenuBarClicksRun : public x_input_run {
  protected:
    MenuBarClicksRun() : x_input_run("kvl_menu_bar_clicks_run") {}
};

bool click_at(const std::string& window, int x, int y) {
    return xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
                   " click 1");
}

// A line of text in an open menu: its rows and where its ink starts.
struct text_line {
    int top = 0, bottom = 0, left = 0;
};

bool ink(const picture& p, int x, int y) {
    return p.level(x, y) < 110;  // the menus draw dark text on a light ground
}

// The lines of text of the menu that opened between the two screens, below the bar, top to bottom.
std::vector<text_line> opened_menu_lines(const picture& closed, const picture& open, int bar_height) {
    int left = open.width(), right = -1, top = open.height(), bottom = -1;
    for (int y = bar_height; y < open.height(); ++y)
        for (int x = 0; x < open.width(); ++x)
            if (std::abs(open.level(x, y) - closed.level(x, y)) > 48 && open.level(x, y) > 200) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    std::vector<text_line> lines;
    bool in_line = false;
    for (int y = top; y <= bottom; ++y) {
        int first = -1;
        for (int x = left; x <= right && first < 0; ++x)
            if (ink(open, x, y)) first = x;
        if (first < 0) {
            in_line = false;
            continue;
        }
        if (!in_line) lines.push_back({y, y, first});
        in_line = true;
        lines.back().bottom = y;
        lines.back().left = std::min(lines.back().left, first);
    }
    return lines;
}

struct language_click {
    int lines = 0;
    int from = -1, to = -1, after = -1;
    std::string ran_out;  // the wait that ran out, if one did
};

// The bar's rows of two screens alike: the same titles drawn, no title lit.
bool same_bar(const picture& a, const picture& b, int bar_height) {
    for (int y = 0; y < bar_height; ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(a.level(x, y) - b.level(x, y)) > 24) return false;
    return true;
}

// The screen once the frames have caught up with a language switch: its menu closed, the bar drawn
// anew (unlike `before`) and still over two readings. The switch rebuilds the bar on the main thread
// after the mode has changed, and a frame drawn before it still shows the old bar and menu.
bool switch_drawn(const window_geometry& g, const picture& before, int bar_height, picture& drawn) {
    picture earlier;
    return wait_for(
        [&] {
            const bool anew =
                !window_ui_open() && read_screen(g, drawn) && !same_bar(before, drawn, bar_height);
            if (anew && earlier.width() == drawn.width() && same_bar(earlier, drawn, bar_height)) return true;
            if (anew) earlier = std::move(drawn);
            std::this_thread::sleep_for(200ms);
            return false;
        },
        60s);
}

// Opens the Language menu by its title at the bar's right end and clicks the first glyph of item
// `item`'s text, as drawn on `closed` and on the screen then; `closed` becomes the screen once the
// new language is drawn.
language_click choose_language(const std::string& window, int item, picture& closed) {
    language_click seen;
    seen.from = get_mode(LANGUAGE);
    seen.to = item;
    const window_geometry g = geometry_of(window);
    const int bar = menu_bar_height();
    picture open;
    if (!click_at(window, g.width - 20, bar / 2) || !wait_for([] { return window_ui_open(); }, 30s)) {
        seen.ran_out = "a click on the Language title opened no menu in 30 s";
        return seen;
    }
    std::this_thread::sleep_for(1s);  // the menu's first frames size it
    if (!read_screen(g, open)) {
        seen.ran_out = "the screen with the menu open could not be read";
        return seen;
    }
    const std::vector<text_line> lines = opened_menu_lines(closed, open, bar);
    seen.lines = int(lines.size());
    if (item < int(lines.size())) {
        const text_line& line = lines[size_t(item)];
        click_at(window, line.left + 3, (line.top + line.bottom) / 2);
        if (!wait_for([item] { return get_mode(LANGUAGE) == item; }, 30s))
            seen.ran_out = "the language did not change in 30 s";
        else if (picture drawn; switch_drawn(g, closed, bar, drawn))
            closed = std::move(drawn);
        else
            seen.ran_out = "no frame showed the menu closed and the bar in the new language in 60 s";
    }
    seen.after = get_mode(LANGUAGE);
    return seen;
}

TEST_F(MenuBarClicksRun, EachLanguageItemAnswersWhereItsTextIsDrawn) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool finished = false;
    std::vector<language_click> clicks;
    const int result = run_kovalu_driven([&finished, &clicks] {
        const std::string window = focused_kovalu_window();
        if (window.empty()) return;
        picture closed;
        std::this_thread::sleep_for(500ms);
        if (!read_screen(geometry_of(window), closed)) return;
        // English is the first item and Japanese the second: there and back.
        for (const int item : {1, 0}) {
            clicks.push_back(choose_language(window, item, closed));
            if (!clicks.back().ran_out.empty()) break;
        }
        finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(finished) << "the window never had the keyboard focus, or its screen could not be read";
    for (const language_click& c : clicks) {
        SCOPED_TRACE("from language " + std::to_string(c.from) + " to " + std::to_string(c.to));
        EXPECT_EQ(c.ran_out, "");
        EXPECT_EQ(c.lines, 2) << "the open Language menu shows one line per language";
        EXPECT_EQ(c.after, c.to) << "the click on the item's text did not switch the language";
    }
}

// Opened, closed with Esc: both seen in the list of open dialogs.
struct escape_seen {
    bool opened = false, closed = false;
};

escape_seen escape_after(const std::function<void()>& open) {
    escape_seen seen;
    open();
    seen.opened = wait_for([] { return open_dialog_count() == 1; }, 30s);
    std::this_thread::sleep_for(300ms);  // drawn, and so able to take the key
    xdotool("key Escape");
    seen.closed = wait_for([] { return open_dialog_count() == 0; }, 30s);
    std::this_thread::sleep_for(300ms);
    return seen;
}

TEST_F(MenuBarClicksRun, EscClosesEachDialogAndTheKeysReachTheViewAgain) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool finished = false;
    std::vector<std::pair<std::string, escape_seen>> seen;
    const int result = run_kovalu_driven([&finished, &seen] {
        if (focused_kovalu_window().empty()) return;
        // Ctrl held on until the key has been read, as a hand does.
        const auto by_key = [] {
            xdotool("keydown ctrl");
            std::this_thread::sleep_for(200ms);
            xdotool("key o");
            std::this_thread::sleep_for(500ms);
            xdotool("keyup ctrl");
        };
        const auto by_menu = [](int id) { return [id] { post_to_main_window(message_kind::command, id); }; };
        seen.emplace_back("Ctrl+O", escape_after(by_key));
        seen.emplace_back("Save image as", escape_after(by_menu(MENU_ID_SAVE_IMAGE)));
        seen.emplace_back("Save image at a size", escape_after(by_menu(MENU_ID_SAVE_IMAGE_AT_SIZE)));
        seen.emplace_back("Time", escape_after(by_menu(MENU_ID_TIME_SETTING)));
        seen.emplace_back("About", escape_after(by_menu(MENU_ID_ABOUT)));
        // With every dialog gone, the key goes to the view once more.
        seen.emplace_back("Ctrl+O again", escape_after(by_key));
        finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(finished) << "the window never had the keyboard focus";
    for (const auto& [name, s] : seen) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(s.opened) << "no dialog opened";
        EXPECT_TRUE(s.closed) << "Esc left the dialog open";
    }
}

// The titles of the bar as drawn, left to right: each a run of columns with ink, runs closer than a
// space's width apart taken as one title ("View target").
struct title_span {
    int left = 0, right = 0;
};

std::vector<title_span> bar_titles(const picture& p, int bar_height) {
    std::vector<title_span> titles;
    int gap = 1000;
    for (int x = 0; x < p.width(); ++x) {
        bool inked = false;
        for (int y = 2; y < bar_height - 2 && !inked; ++y) inked = ink(p, x, y);
        if (!inked) {
            ++gap;
            continue;
        }
        if (gap > 7) titles.push_back({x, x});
        titles.back().right = x;
        gap = 0;
    }
    return titles;
}

// The pixels of the title's box (its highlight reaches a few pixels past its text) that differ from
// the picture before.
int changed_in_title(const picture& before, const picture& after, const title_span& t, int bar_height) {
    int changed = 0;
    for (int y = 0; y < bar_height; ++y)
        for (int x = t.left - 4; x <= t.right + 4; ++x)
            changed += std::abs(before.level(x, y) - after.level(x, y)) > 24;
    return changed;
}

TEST_F(MenuBarClicksRun, EscLeavesTheTitleOfTheMenuItClosesAsItWas) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct title_seen {
        std::string name;
        bool opened = false, closed = false;
        int changed = -1;
    };
    bool finished = false;
    size_t titles_found = 0;
    std::vector<title_seen> seen;
    const int result = run_kovalu_driven([&] {
        const std::string window = focused_kovalu_window();
        if (window.empty()) return;
        const window_geometry g = geometry_of(window);
        const int bar = menu_bar_height();
        picture before;
        std::this_thread::sleep_for(500ms);
        if (!read_screen(g, before)) return;
        const std::vector<title_span> titles = bar_titles(before, bar);
        titles_found = titles.size();
        // File, Landing, Target, View target, Preset, Scale, View, Time, Commands, Settings, Help, Language.
        if (titles.size() != 12) return;
        for (const auto& [name, index] :
             {std::pair{"Time", 7}, std::pair{"View", 6}, std::pair{"Language", 11}}) {
            title_seen s{name};
            const title_span& t = titles[size_t(index)];
            click_at(window, (t.left + t.right) / 2, bar / 2);
            s.opened = wait_for([] { return window_ui_open(); }, 30s);
            std::this_thread::sleep_for(500ms);
            xdotool("key Escape");
            s.closed = wait_for([] { return !window_ui_open(); }, 30s);
            // The view changes under the bar, and the pointer rests where it was.
            press_function_key(5, false);
            std::this_thread::sleep_for(2s);
            picture after;
            if (read_screen(g, after)) s.changed = changed_in_title(before, after, t, bar);
            seen.push_back(s);
        }
        finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_EQ(titles_found, 12u) << "the bar's titles were not all found on the screen";
    ASSERT_TRUE(finished) << "the window never had the keyboard focus";
    for (const title_seen& s : seen) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.opened) << "a click on the title opened no menu";
        EXPECT_TRUE(s.closed) << "Esc left the menu open";
        EXPECT_EQ(s.changed, 0) << "the title's pixels after Esc differ from those before its menu opened";
    }
}

// The pixels of `b` whose colour differs clearly from `a`'s.
int differing_pixels(const picture& a, const picture& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            differing += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60;
        }
    return differing;
}

TEST_F(MenuBarClicksRun, EnterClosesTheAboutBoxChosenFromTheHelpMenu) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool finished = false, opened = false, closed = false;
    int menu_lines = 0, box_pixels = 0, left_after = -1;
    const int result = run_kovalu_driven([&] {
        const std::string window = focused_kovalu_window();
        if (window.empty()) return;
        const window_geometry g = geometry_of(window);
        const int bar = menu_bar_height();
        picture before, menu, box, after;
        std::this_thread::sleep_for(500ms);
        if (!read_screen(g, before)) return;
        const std::vector<title_span> titles = bar_titles(before, bar);
        if (titles.size() != 12) return;
        const title_span& help = titles[10];
        click_at(window, (help.left + help.right) / 2, bar / 2);
        if (!wait_for([] { return window_ui_open(); }, 30s)) return;
        std::this_thread::sleep_for(1s);  // the menu's first frames size it
        if (!read_screen(g, menu)) return;
        // Keys, then About below the separator.
        const std::vector<text_line> lines = opened_menu_lines(before, menu, bar);
        menu_lines = int(lines.size());
        if (lines.size() != 2) return;
        click_at(window, lines[1].left + 3, (lines[1].top + lines[1].bottom) / 2);
        opened = wait_for([] { return open_dialog_count() == 1; }, 30s);
        // Drawn, so on the screen and able to take the key.
        wait_for([&] { return read_screen(g, box) && differing_pixels(before, box) > 2000; }, 30s);
        box_pixels = differing_pixels(before, box);
        xdotool("key Return");
        closed = wait_for([] { return open_dialog_count() == 0; }, 30s);
        // Gone from the screen: what differs from the view before is what the sky moved.
        wait_for([&] { return read_screen(g, after) && differing_pixels(before, after) < box_pixels / 4; },
                 30s);
        left_after = differing_pixels(before, after);
        finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(finished)
        << "the window never had the keyboard focus, or the bar's titles or the Help menu's "
           "lines ("
        << menu_lines << ") were not found on the screen";
    EXPECT_TRUE(opened) << "a click on About opened no dialog";
    EXPECT_GT(box_pixels, 2000) << "the About box never showed";
    EXPECT_TRUE(closed) << "Enter left the About box open";
    EXPECT_LT(left_after, box_pixels / 4) << "the About box stayed on the screen";
}

}  // namespace

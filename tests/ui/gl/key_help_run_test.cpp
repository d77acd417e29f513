// Kovalu on a copy of the default data set: F12, pressed through the X server, and Help > Keys show
// the key help over the view and take it away again, a line for each of its rows read back from the
// drawn frame; its rows name every F-key the program binds and no other. The list stands on a dark
// backing that hides the sky beneath it, its bright day and its labels, in English and in Japanese.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/ui_strings.h"
#include "guides/hud_text.h"
#include "platform/menu_bar.h"
#include "script/command_set_tables.h"
#include "script/switches.h"
#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

constexpr int MENU_ID_KEY_HELP = 19201;

class KeyHelpRun : public x_input_run {
  protected:
    KeyHelpRun() : x_input_run("kvl_key_help_run") {}
};

// The lines of text that `after` has and `before` had not: runs of rows with bright new pixels (the
// backing beneath them darkens what it covers).
int new_text_lines(const picture& before, const picture& after) {
    int lines = 0;
    bool in_line = false;
    for (int y = 0; y < after.height(); ++y) {
        bool changed = false;
        for (int x = 0; x < after.width() && !changed; ++x) {
            const unsigned char *a = after.at(x, y), *b = before.at(x, y);
            changed = after.brightest(x, y) >= 150 &&
                      std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
        }
        if (changed && !in_line) ++lines;
        in_line = changed;
    }
    return lines;
}

struct help_seen {
    bool captured = false, on = false;
    int lines = 0;
};

help_seen look(const std::string& name, const picture& before) {
    help_seen seen;
    picture p;
    seen.on = is_switch_on(SWITCH_KEY_HELP_DISP);
    seen.captured = settle() && capture(name, p);
    if (seen.captured) seen.lines = new_text_lines(before, p);
    return seen;
}

// The F-keys named in the help's key column ("F3 / F4" names two).
std::set<int> f_keys_in_help() {
    std::set<int> keys;
    const std::regex f_key("\\bF([0-9]+)\\b");
    for (const help_row& row : help_rows) {
        const std::string text = ui_text(row.key);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), f_key); it != std::sregex_iterator();
             ++it)
            keys.insert(std::stoi((*it)[1]));
    }
    return keys;
}

std::set<int> f_keys_bound() {
    std::set<int> keys;
    for (int n = 1; n <= 24; ++n)
        if (lookup_command_set("OnKey_F" + std::to_string(n))) keys.insert(n);
    return keys;
}

bool help_menu_lists_the_keys() {
    for (const menu_entry& top : menu_entries(current_menu_bar().bar))
        if (top.text == ui_text("MENUB_HELP"))
            for (const menu_entry& e : menu_entries(top.child))
                if (e.id == MENU_ID_KEY_HELP && e.text == ui_text("MENUB_HELP_KEYS")) return true;
    return false;
}

TEST_F(KeyHelpRun, F12AndTheHelpMenuShowEveryRowAndTheRowsNameTheBoundFKeys) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool focused = false, listed = false;
    help_seen plain, by_key, again, by_menu;
    std::set<int> in_help, bound;
    const int result = run_kovalu_focused(focused, [&] {
        // The Saturn preset: a dark sky, so that the text stands out wherever it falls.
        press_function_key(6);
        picture before;
        if (!settle() || !capture("before.png", before)) return;
        plain = look("plain.png", before);
        press_function_key(12, false);
        wait_for([] { return is_switch_on(SWITCH_KEY_HELP_DISP); }, 30s);
        by_key = look("by_key.png", before);
        press_function_key(12, false);
        wait_for([] { return !is_switch_on(SWITCH_KEY_HELP_DISP); }, 30s);
        again = look("again.png", before);
        listed = help_menu_lists_the_keys();
        post_to_main_window(message_kind::command, MENU_ID_KEY_HELP);
        wait_for([] { return is_switch_on(SWITCH_KEY_HELP_DISP); }, 30s);
        by_menu = look("by_menu.png", before);
        in_help = f_keys_in_help();
        bound = f_keys_bound();
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(plain.captured && by_key.captured && again.captured && by_menu.captured);
    EXPECT_FALSE(plain.on);
    EXPECT_EQ(plain.lines, 0) << "the view changed by itself";
    EXPECT_TRUE(by_key.on) << "F12 did not turn the key help on";
    EXPECT_EQ(by_key.lines, HELP_ROWS) << "a line for each row of the key help";
    EXPECT_FALSE(again.on) << "F12 again did not turn it off";
    EXPECT_EQ(again.lines, 0);
    EXPECT_TRUE(listed) << "the Help menu has no Keys item";
    EXPECT_TRUE(by_menu.on) << "Help > Keys did not turn the key help on";
    EXPECT_EQ(by_menu.lines, HELP_ROWS);
    EXPECT_FALSE(bound.empty());
    EXPECT_EQ(in_help, bound) << "the help names F-keys the program does not bind, or leaves some out";
}

// A night in Tokyo whose first view puts constellation and star names where the list goes, and a
// bright noon; the names of the sky off and on; the list shown.
constexpr const char* BACKING_SETS = R"(
DefCommandSet[TEST_NIGHT]
	SwitchOff(REALTIME_MODE)
	SetDateTime(2026/12/16 03:46:00.0 9)

DefCommandSet[TEST_NOON]
	SwitchOff(REALTIME_MODE)
	SetDateTime(2026/12/16 12:00:00.0 9)

DefCommandSet[TEST_NAMES_OFF]
	SwitchOff(STAR_NAME, CONSTELLATION_NAME, SUN_NAME, PLANET_NAME, SATELLITE_NAME)

DefCommandSet[TEST_NAMES_ON]
	SwitchOn(STAR_NAME, CONSTELLATION_NAME, SUN_NAME, PLANET_NAME, SATELLITE_NAME)

DefCommandSet[TEST_HELP_OFF]
	SwitchOff(KEY_HELP_DISP)

DefCommandSet[TEST_HELP_ON]
	SwitchOn(KEY_HELP_DISP)
)";

class KeyHelpBackingRun : public program_sets_run {
  protected:
    KeyHelpBackingRun() : program_sets_run("kvl_key_help_backing_run", BACKING_SETS) {}
};

struct box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    int area() const { return empty() ? 0 : (right - left + 1) * (bottom - top + 1); }
};

int channel_gap(const picture& a, const picture& b, int x, int y) {
    const unsigned char *p = a.at(x, y), *q = b.at(x, y);
    return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
}

// Where the list darkened the bright sky: the box around every pixel it took 60 levels from.
box darkened(const picture& without, const picture& with) {
    box b{with.width(), with.height(), -1, -1};
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (without.level(x, y) - with.level(x, y) > 60) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The pixels inside the box (less a rim of two) for which `count` holds.
int count_inside(const box& b, const std::function<bool(int, int)>& count) {
    int n = 0;
    for (int y = b.top + 2; y <= b.bottom - 2; ++y)
        for (int x = b.left + 2; x <= b.right - 2; ++x) n += count(x, y) ? 1 : 0;
    return n;
}

struct backing_seen {
    bool drawn = false;
    box backing;
    double sky_level = 0;   // of the noon sky around the list, without it
    double dark_share = 0;  // of the backing's pixels at a level below 50 at noon
    int names_beneath = 0;  // pixels in the backing that the night's names change, the list off
    int names_through = 0;  // the same with the list on
};

// The list over the noon sky and over the night's names, in the language in force.
backing_seen look_at_backing(const std::string& language) {
    backing_seen seen;
    picture noon, noon_help, night, night_bare, help_bare, help_named;
    run_set("TEST_HELP_OFF");  // an earlier run of the process may have left it on
    run_set_settled("TEST_NOON");
    if (!capture(language + "_noon.png", noon)) return seen;
    run_set_settled("TEST_HELP_ON");
    if (!capture(language + "_noon_help.png", noon_help)) return seen;
    run_set_settled("TEST_HELP_OFF");
    run_set_settled("TEST_NIGHT");
    if (!capture(language + "_night.png", night)) return seen;
    run_set_settled("TEST_NAMES_OFF");
    if (!capture(language + "_night_bare.png", night_bare)) return seen;
    run_set_settled("TEST_HELP_ON");
    if (!capture(language + "_help_bare.png", help_bare)) return seen;
    run_set_settled("TEST_NAMES_ON");
    if (!capture(language + "_help_named.png", help_named)) return seen;
    run_set_settled("TEST_HELP_OFF");
    seen.drawn = true;
    seen.backing = darkened(noon, noon_help);
    if (seen.backing.area() < 10000) return seen;
    const box& b = seen.backing;
    std::vector<double> around;
    for (int y = b.top; y <= b.bottom; ++y) around.push_back(noon.level(std::max(b.left - 10, 0), y));
    seen.sky_level = median(around);
    const int inside = (b.right - b.left - 3) * (b.bottom - b.top - 3);
    seen.dark_share =
        count_inside(b, [&](int x, int y) { return noon_help.level(x, y) < 50; }) / double(inside);
    seen.names_beneath =
        count_inside(b, [&](int x, int y) { return channel_gap(night, night_bare, x, y) > 60; });
    seen.names_through =
        count_inside(b, [&](int x, int y) { return channel_gap(help_named, help_bare, x, y) > 24; });
    return seen;
}

TEST_F(KeyHelpBackingRun, TheListHidesTheSkyAndItsNamesOnADarkBackingInBothLanguages) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool focused = false;
    backing_seen english, japanese;
    const int result = run_kovalu_focused(focused, [&] {
        english = look_at_backing("en");
        post_to_main_window(message_kind::command, LANGUAGE_ID_BASE + 1);
        if (wait_for([] { return get_mode(LANGUAGE) == 1; }, 60s)) japanese = look_at_backing("ja");
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    for (const auto& [language, seen] : {std::pair{"English", english}, std::pair{"Japanese", japanese}}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(seen.drawn) << "no frame came";
        ASSERT_GE(seen.backing.area(), 10000)
            << "the list darkens no part of the noon sky: it has no backing";
        EXPECT_GT(seen.sky_level, 100) << "the noon sky beside the list is not bright";
        EXPECT_GT(seen.dark_share, 0.7) << "the backing is not dark over the noon sky";
        EXPECT_GT(seen.names_beneath, 200) << "the night puts no names where the list goes";
        EXPECT_EQ(seen.names_through, 0) << "names of the sky show inside the list's backing";
    }
    EXPECT_NE(english.backing.right - english.backing.left, japanese.backing.right - japanese.backing.left)
        << "the backing is not fitted to each language's texts";
}

}  // namespace

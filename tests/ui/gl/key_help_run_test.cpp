// Kovalu on a copy of the default data set: F12, pressed through the X server, and Help > Keys show
// the key help over the view and take it away again, a line for each of its rows read back from the
// drawn frame; its rows name every F-key the program binds and no other.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "formats/switch_ids.h"
#include "gfx/ui_strings.h"
#include "guides/hud_text.h"
#include "platform/menu_bar.h"
#include "script/command_set_tables.h"
#include "script/switches.h"
#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

constexpr int MENU_ID_KEY_HELP = 19201;

class KeyHelpRun : public x_input_run {
  protected:
    KeyHelpRun() : x_input_run("kvl_key_help_run") {}
};

// The lines of text that `after` has and `before` had not: runs of rows with changed pixels.
int new_text_lines(const picture& before, const picture& after) {
    int lines = 0;
    bool in_line = false;
    for (int y = 0; y < after.height(); ++y) {
        bool changed = false;
        for (int x = 0; x < after.width() && !changed; ++x) {
            const unsigned char *a = after.at(x, y), *b = before.at(x, y);
            changed = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 90;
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

}  // namespace

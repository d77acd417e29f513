// Kovalu on a copy of the default data set: the key mapped onto the circle button opens the root
// menu (the program's "BUTTON_CIR"), then the mapped keys walk into its display menu and toggle a
// switch item; the view is captured with the cascade open in the normal view and in the
// dome master (KVL_KEEP_CAPTURES names a directory to keep them in). And the same keys held through
// the X server (xdotool), whose repeats are no fresh presses: a held X opens the root menu and runs
// nothing, a held U moves by one item, to the quit item, which says what it does; the item above it
// closes the menus.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/ui_strings.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "script/exec_calls.h"
#include "script/menu_command_sets.h"
#include "script/mode_commands.h"
#include "script/switches.h"
#include "script/time_commands.h"
#include "script/view_params.h"
#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/x_input.h"
#include "ui/menu_runtime.h"
#include "ui/timer_tick.h"

namespace {

using namespace std::chrono_literals;

constexpr double NIGHT_IN_TOKYO = 2461388.0417;  // 2026 December 13, 13h TT: 22h in Tokyo

// On an X server of its own: the input tick reads the keys only while the window is active, and a
// window of a test running beside it on a shared display can take the focus between two presses.
class MenuKeysRun : public x_input_run {
  protected:
    MenuKeysRun() : x_input_run("kvl_menu_keys_run") {}
};

// The share of the pixels that differ by more than a quarter of the range between two frames.
double changed_share(const picture& a, const picture& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.width() == 0) return 0;
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(a.level(x, y) - b.level(x, y)) > 64) ++changed;
    return double(changed) / (double(a.width()) * a.height());
}

// Held until the input tick has acted on it (a frame of a sanitised build can hold the tick back
// for a long while), then let go. The hidden window of a test run has no focus to give, so the input
// is switched on for each press.
bool press_until(int key, const std::function<bool()>& acted) {
    gamepad_acquire(true);
    set_key_down(key, true);
    const bool done = wait_for(acted, 60s);
    set_key_down(key, false);
    std::this_thread::sleep_for(50ms);
    return done;
}

// The top menu's key and selected item.
struct open_menu {
    std::string key;
    int depth = 0;
    int selected = -1;
    menu_item2 item;
};

open_menu top() {
    const std::lock_guard lock(scene_lock());
    if (menu_stack.empty()) return {};
    const menu_state s = menu_stack.back();
    const menu2& m = menu_list.at(size_t(s.menu));
    return {m.key, int(menu_stack.size()), s.item, m.items.at(size_t(s.item))};
}

struct run_result {
    bool finished = false;
    double menu_share = 0, dome_share = 0;  // of the view, the pixels the open menus changed
    std::string root, child;
    int switch_id = -1;
    bool switch_before = false, switch_after = false;
};

TEST_F(MenuKeysRun, MappedKeysWalkToASwitchAndToggleIt) {
    run_result seen;
    const int result = run_kovalu_driven([&seen] {
        if (wait_while_running([] { return main_window.load() != nullptr && !menu_list.empty(); }, 120s)) {
            // A night sky whatever the hour of the run: in twilight the menus stand out less.
            exec_string_list_command(COMMAND_SWITCH_OFF, {"REALTIME_MODE"});
            set_time_jd_command(NIGHT_IN_TOKYO);
            std::this_thread::sleep_for(1s);
            picture closed, open, closed_dome, open_dome;
            capture("no_menu.png", closed);
            exec_mode_option(MODE_DISPMODE, MODE_DISPLAY_DOME_MASTER);
            settle();
            capture("no_menu_dome_master.png", closed_dome);
            exec_mode_option(MODE_DISPMODE, MODE_DISPLAY_NORMAL);
            settle();
            press_until('X', [] { return get_mode(MODE_SUBMODE) == SUBMODE_MENU; });
            seen.root = top().key;
            press_until('D', [] { return top().selected == 1; });  // the display menu
            press_until('X', [] { return top().depth == 2; });
            seen.child = top().key;
            wait_for([] { return menu_fade_level == 1.0f; }, 30s);
            capture("menu_normal.png", open);
            seen.menu_share = changed_share(closed, open);
            for (int n = 0; n < 10 && top().item.kind != ITEM_SWITCH; ++n) {
                const int from = top().selected;
                press_until('U', [from] { return top().selected != from; });
            }
            seen.switch_id = top().item.id;
            seen.switch_before = is_switch_on(seen.switch_id);
            press_until('X', [&seen] { return is_switch_on(seen.switch_id) != seen.switch_before; });
            seen.switch_after = is_switch_on(seen.switch_id);
            exec_mode_option(MODE_DISPMODE, MODE_DISPLAY_DOME_MASTER);
            settle();
            capture("menu_dome_master.png", open_dome);
            seen.dome_share = changed_share(closed_dome, open_dome);
            seen.finished = true;
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.finished);
    EXPECT_EQ(seen.root, "MENU_ROOT");
    EXPECT_EQ(seen.child, "MENU_DISPLAY");
    EXPECT_GE(seen.switch_id, 0);
    EXPECT_NE(seen.switch_before, seen.switch_after);
    EXPECT_GT(seen.menu_share, 0.02) << "the open menus are drawn in the view";
    EXPECT_GT(seen.dome_share, 0.01) << "and in the dome master";
}

class HeldMenuKeysRun : public x_input_run {
  protected:
    HeldMenuKeysRun() : x_input_run("kvl_held_menu_keys_run") {}
};

struct held_key {
    bool acted = false;
    bool pressed_again = false;  // a press left over that the input tick never read
};

// Down until the input tick has acted on it, then held on well past the start of the X server's key
// repeat, then let go. A repeat taken for a press shows either in what the tick did with it or, when
// no tick came between it and the release, in the press left over.
held_key hold_key(const std::string& key, int virtual_key, const std::function<bool()>& acted) {
    held_key held;
    xdotool("keydown " + key);
    held.acted = wait_for(acted, 60s);
    std::this_thread::sleep_for(1500ms);
    xdotool("keyup " + key);
    wait_for([virtual_key] { return !key_is_down(virtual_key); }, 30s);
    held.pressed_again = key_pressed_since_last_query(virtual_key);
    return held;
}

int top_item_count() {
    const std::lock_guard lock(scene_lock());
    return menu_stack.empty() ? 0 : int(menu_list.at(size_t(menu_stack.back().menu)).items.size());
}

int first_command_id(const std::string& menu_command_set) {
    const std::lock_guard lock(scene_lock());
    const auto found = menu_command_sets.find(menu_command_set);
    if (found == menu_command_sets.end() || found->second.commands.empty()) return -1;
    const auto* command = dynamic_cast<const kvl_command_no_param*>(found->second.commands.front().get());
    return command ? command->id : -1;
}

TEST_F(HeldMenuKeysRun, HeldKeysActOnceAndTheRootMenuSaysWhatItsItemsDo) {
    KVL_NEED(xdotool_installed(), "xdotool");
    struct {
        bool focused = false, running = false;
        held_key open, up, close;
        open_menu after_hold, after_up, close_item;
        int items = 0;
    } seen;
    const int result = run_kovalu_driven([&seen] {
        std::string window;
        if (wait_while_running([] { return main_window.load() != nullptr && !menu_list.empty(); }, 180s) &&
            wait_for([&window] { return !(window = kovalu_window()).empty(); }, 30s)) {
            seen.focused =
                xdotool("windowfocus --sync " + window) && wait_for([] { return window_active.load(); }, 30s);
            seen.open = hold_key("x", 'X', [] { return get_mode(MODE_SUBMODE) == SUBMODE_MENU; });
            seen.after_hold = top();
            seen.items = top_item_count();
            seen.up = hold_key("u", 'U', [] { return top().selected != 0; });
            seen.after_up = top();
            hold_key("u", 'U', [&seen] { return top().selected == seen.items - 2; });
            seen.close_item = top();
            seen.close = hold_key("x", 'X', [] { return get_mode(MODE_SUBMODE) == SUBMODE_NORMAL; });
            seen.running = main_window.load() != nullptr && top().depth == 0;
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(seen.open.acted) << "a held X never opened the menus";
    EXPECT_EQ(seen.after_hold.key, "MENU_ROOT");
    EXPECT_EQ(seen.after_hold.depth, 1) << "the held X also ran the first item";
    EXPECT_EQ(seen.after_hold.selected, 0);
    EXPECT_FALSE(seen.open.pressed_again) << "the repeats of X were taken for presses";
    ASSERT_TRUE(seen.up.acted) << "a held U never moved the selection";
    EXPECT_EQ(seen.after_up.selected, seen.items - 1) << "from the first item, one step up is the last";
    EXPECT_FALSE(seen.up.pressed_again) << "the repeats of U were taken for presses";
    EXPECT_EQ(seen.after_up.item.text_key, "MENU_CMD_EXIT_ALL");
    EXPECT_EQ(ui_text(seen.after_up.item.text_key), "Quit Kovalu");
    EXPECT_EQ(first_command_id(seen.after_up.item.text_key), COMMAND_EXIT_ALL);
    EXPECT_EQ(ui_text(seen.close_item.item.text_key), "Close the menus");
    EXPECT_TRUE(seen.close.acted) << "the close item left the menus open";
    EXPECT_TRUE(seen.running) << "the close item did more than close the menus";
}

}  // namespace

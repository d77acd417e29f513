// Kovalu on a copy of the default data set: the key mapped onto the circle button opens the root
// menu (the program's "BUTTON_CIR"), then the mapped keys walk into its display menu and toggle a
// switch item; the view is captured with the cascade open in the normal view and in the
// dome master (KVL_KEEP_CAPTURES names a directory to keep them in).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"
#include "script/switches.h"
#include "script/view_params.h"
#include "support/program_run.h"
#include "ui/joints.h"
#include "ui/menu_keyword_tables.h"
#include "ui/menu_runtime.h"

namespace {

using namespace std::chrono_literals;

class MenuKeysRun : public data_copy_run {
  protected:
    MenuKeysRun() : data_copy_run("kvl_menu_keys_run") {}
};

bool capture_view(const std::string& name) {
    std::filesystem::remove("capture.png");
    exec_command_no_param(COMMAND_CAPTURE_SCREEN);
    invalidate_window(main_window);
    if (!wait_for([] { return std::filesystem::exists("capture.png"); }, 30s)) return false;
    // Written by the main thread while we look: done once its size stays put.
    for (std::uintmax_t size = 0; size == 0 || size != std::filesystem::file_size("capture.png");) {
        size = std::filesystem::file_size("capture.png");
        std::this_thread::sleep_for(500ms);
    }
    std::filesystem::rename("capture.png", name);
    if (const char* keep = std::getenv("KVL_KEEP_CAPTURES"))
        std::filesystem::copy_file(name, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    return true;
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
    std::string root, child;
    int switch_id = -1;
    bool switch_before = false, switch_after = false;
};

TEST_F(MenuKeysRun, MappedKeysWalkToASwitchAndToggleIt) {
    run_result seen;
    std::thread user([&seen] {
        if (wait_for([] { return main_window.load() != nullptr && !menu_list.empty(); }, 120s)) {
            std::this_thread::sleep_for(1s);
            press_until('X', [] { return get_mode(MODE_SUBMODE) == SUBMODE_MENU; });
            seen.root = top().key;
            press_until('D', [] { return top().selected == 1; });  // the display menu
            press_until('X', [] { return top().depth == 2; });
            seen.child = top().key;
            for (int n = 0; n < 10 && top().item.kind != ITEM_SWITCH; ++n) {
                const int from = top().selected;
                press_until('U', [from] { return top().selected != from; });
            }
            seen.switch_id = top().item.id;
            seen.switch_before = is_switch_on(seen.switch_id);
            press_until('X', [&seen] { return is_switch_on(seen.switch_id) != seen.switch_before; });
            seen.switch_after = is_switch_on(seen.switch_id);
            wait_for([] { return menu_fade_level == 1.0f; }, 30s);
            capture_view("menu_normal.png");
            exec_mode_option(MODE_DISPMODE, MODE_DISPLAY_DOME_MASTER);
            std::this_thread::sleep_for(500ms);
            capture_view("menu_dome_master.png");
            seen.finished = true;
        }
        if (main_window.load()) post_to_main_window(message_kind::close, 0);
    });
    const char* arguments[] = {"kovalu", "-irun.ini"};
    const int result = kovalu_main(2, arguments);
    user.join();
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.finished);
    EXPECT_EQ(seen.root, "MENU_ROOT");
    EXPECT_EQ(seen.child, "MENU_DISPLAY");
    EXPECT_GE(seen.switch_id, 0);
    EXPECT_NE(seen.switch_before, seen.switch_after);
    EXPECT_TRUE(std::filesystem::exists("menu_normal.png"));
    EXPECT_TRUE(std::filesystem::exists("menu_dome_master.png"));
}

}  // namespace

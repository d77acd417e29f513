#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/shell_services.h"
#include "app/window_messages.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "script/sequences.h"

namespace {

// Shift held while the window loses the focus: its release goes elsewhere, so a sequence left
// afterwards must run its at-exit commands again.
TEST(KeyFocus, LosingTheFocusReleasesShift) {
    shift_held = true;
    run_sequence_at_exit = false;
    message lost;
    lost.kind = message_kind::kill_focus;
    EXPECT_EQ(common_window_procedure(nullptr, lost), 0);
    EXPECT_FALSE(shift_held);
    EXPECT_TRUE(run_sequence_at_exit);
}

std::vector<std::string> key_calls;

int record_key_down(window_handle, int key) {
    key_calls.push_back("down " + std::to_string(key));
    return 0;
}

int record_key_up(window_handle, int key) {
    key_calls.push_back("up " + std::to_string(key));
    return 1;
}

// The platform marks F10 and the keys typed with Alt as system keys, as Windows does; they must still
// reach the key handlers (F10 is bound), all but Alt+Enter.
TEST(KeyFocus, SystemKeysReachTheKeyHandlersButAltEnter) {
    shell_calls.on_key_down = record_key_down;
    shell_calls.on_key_up = record_key_up;
    const struct {
        message_kind kind;
        int key;
        const char* call;
    } cases[] = {
        {message_kind::sys_key_down, vk_f1 + 9, "down 121"},
        {message_kind::sys_key_up, vk_f1 + 9, "up 121"},
        {message_kind::sys_key_down, vk_f1 + 3, "down 115"},
        {message_kind::sys_key_up, vk_shift, "up 16"},
        {message_kind::key_down, vk_f1 + 5, "down 117"},
        {message_kind::sys_key_down, vk_return, nullptr},
    };
    for (const auto& c : cases) {
        key_calls.clear();
        message m;
        m.kind = c.kind;
        m.wparam = uintptr_t(c.key);
        EXPECT_EQ(common_window_procedure(nullptr, m), 0);
        EXPECT_EQ(key_calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << "key " << c.key;
    }
}

}  // namespace

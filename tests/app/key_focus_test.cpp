#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/window_messages.h"
#include "formats/switch_ids.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "script/sequences.h"
#include "script/switches.h"
#include "support/command_effects.h"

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

// The keys bound to command sets by a small program, as the window procedure passes them on.
class SystemKeys : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        shift_held = false;
        ASSERT_TRUE(
            read_command_def_file(std::string(KVL_FIXTURES_DIR) + "/app/system_keys.kvd", PROGRAM_SLOT));
    }
    void TearDown() override {
        shift_held = false;
        run_sequence_at_exit = true;
        clear_command_set_slot(PROGRAM_SLOT);
        command_engine_test::TearDown();
    }
};

// The platform marks F10 and the keys typed with Alt as system keys, as Windows does; they must still
// reach the key handlers (F10 is bound), all but Alt+Enter.
TEST_F(SystemKeys, SystemKeysReachTheKeyHandlersButAltEnter) {
    const int watched[] = {SWITCH_SUN_DISP, SWITCH_PLANET_DISP, SWITCH_PLANET_ORBIT, SWITCH_SATELLITE_NAME};
    const struct {
        message_kind kind;
        int key;
        int switch_on;     // the switch the key's binding turns on; -1 for none
        bool shift_after;  // after a key-up
    } cases[] = {
        {message_kind::sys_key_down, vk_f1 + 9, SWITCH_SUN_DISP, true},
        {message_kind::sys_key_up, vk_f1 + 9, -1, true},
        {message_kind::sys_key_down, vk_f1 + 3, SWITCH_PLANET_DISP, true},
        {message_kind::sys_key_up, vk_shift, -1, false},
        {message_kind::key_down, vk_f1 + 5, SWITCH_PLANET_ORBIT, true},
        {message_kind::sys_key_down, vk_return, -1, true},
    };
    for (const auto& c : cases) {
        for (int id : watched) set_switch_bit(id, false);
        // Shift is held before each key-up, to see which release reaches the handler.
        const bool key_up = c.kind == message_kind::sys_key_up;
        shift_held = key_up;
        message m;
        m.kind = c.kind;
        m.wparam = uintptr_t(c.key);
        EXPECT_EQ(common_window_procedure(nullptr, m), 0);
        for (int id : watched) {
            EXPECT_EQ(is_switch_on(id), id == c.switch_on) << "key " << c.key << " switch " << id;
        }
        if (key_up) {
            EXPECT_EQ(bool(shift_held), c.shift_after) << "key " << c.key;
        }
    }
}

}  // namespace

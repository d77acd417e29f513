/*
 * Drives the sub-mode commands through the state engine and, after each one, checks the current
 * sub-mode, the stack of sub-modes to return to, and the effects its fades produced. enter_submode
 * pushes the sub-mode it leaves and leave() pops it back. COMMAND_ENTER_SUBMODE and
 * COMMAND_RETURN_TO_SUBMODE set the mode while leaving the stack empty. Each step needs its own
 * expect call, because expect drains the effects list.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "script/command.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "script/sequences.h"
#include "script/view_params.h"
#include "support/machine_role.h"
#include "support/state_engine.h"

namespace {

using calls = std::vector<std::string>;

class SubModes : public state_engine_test {
  protected:
    // Executes COMMAND_LEAVE_SUBMODE as a parameterless command, so on a controller it writes its
    // own record, the single one the first test expects.
    static void leave() { kvl_command_no_param(COMMAND_LEAVE_SUBMODE).exec(); }
    void TearDown() override {
        // The running sequence is dropped and PROGRAM_SLOT emptied before the base TearDown, so a
        // sequence set by one test cannot carry on into the next.
        forget_running_sequence();
        clear_sequence_slot(PROGRAM_SLOT);
        state_engine_test::TearDown();
    }
    // The sub-mode now, the stack below it, and what entering or leaving did, its fades run out.
    static void expect(int submode, const std::deque<int>& stack, const calls& effects) {
        EXPECT_EQ(get_mode(MODE_SUBMODE), submode);
        EXPECT_EQ(submode_stack_copy(), stack);
        run_animations_to_their_end();
        EXPECT_EQ(take_effects(), effects);
    }
};

TEST_F(SubModes, EnteringRemembersAndLeavingReturnsWithTheExitAction) {
    enter_submode(SUBMODE_MENU);
    expect(SUBMODE_MENU, {0}, {});
    enter_submode(SUBMODE_SEQUENCE);
    expect(SUBMODE_SEQUENCE, {0, SUBMODE_MENU}, {});
    replace_running_sequence(std::make_shared<kvl_sequence>());
    leave();
    EXPECT_FALSE(sequence_running()) << "leaving the sequence sub-mode stopped it";
    expect(SUBMODE_MENU, {0}, {});
    leave();
    expect(SUBMODE_NORMAL, {}, {});
    const scoped_machine_role controller(machine_role::controller);
    leave();
    expect(SUBMODE_NORMAL, {}, {});
    EXPECT_EQ(record_ids(take_records()), std::vector<int>{COMMAND_LEAVE_SUBMODE}) << "nothing but itself";
}

TEST_F(SubModes, AValueTheCheckRefusesIsNotEntered) {
    const scoped_machine_role controller(machine_role::controller);
    // SUBMODE_NORMAL is refused as a target, just like 9 and -1. The mode stays as it was, the
    // stack gets no entry and the controller writes no record.
    for (const int value : {int(SUBMODE_NORMAL), 9, -1}) enter_submode(value);
    expect(SUBMODE_NORMAL, {}, {});
    EXPECT_TRUE(take_records().empty());
}

// The script's EnterSubMode is COMMAND_ENTER_SUBMODE itself: no stack, and its action runs even when the
// value is not stored. Leaving with an empty stack goes back to 0. (The menus' and the video's part of
// these actions is ui's: tests/ui/menu_runtime_test.cpp.)
TEST_F(SubModes, ActionsOfTheSubModeCommands) {
    const struct {
        const char* what;
        int command;
        int value;
        int after;
        calls effects;
    } steps[] = {
        {"blackout", COMMAND_ENTER_SUBMODE, SUBMODE_BLACKOUT, SUBMODE_BLACKOUT, {"faded out"}},
        {"out of blackout", COMMAND_RETURN_TO_SUBMODE, SUBMODE_NORMAL, SUBMODE_NORMAL, {"faded in"}},
        {"pointer", COMMAND_ENTER_SUBMODE, SUBMODE_POINTER, SUBMODE_POINTER, {}},
        {"menus", COMMAND_ENTER_SUBMODE, SUBMODE_MENU, SUBMODE_MENU, {}},
        {"menus again restart", COMMAND_ENTER_SUBMODE, SUBMODE_MENU, SUBMODE_MENU, {}},
        {"a sequence", COMMAND_ENTER_SUBMODE, SUBMODE_SEQUENCE, SUBMODE_SEQUENCE, {}},
        {"the sequence stopped in place", COMMAND_RETURN_TO_SUBMODE, SUBMODE_SEQUENCE, SUBMODE_SEQUENCE, {}},
        {"video", COMMAND_ENTER_SUBMODE, SUBMODE_VIDEO, SUBMODE_VIDEO, {}},
        {"out of the video", COMMAND_RETURN_TO_SUBMODE, SUBMODE_IMAGE, SUBMODE_IMAGE, {"faded in"}},
        {"not a sub-mode", COMMAND_ENTER_SUBMODE, 12, SUBMODE_IMAGE, {}},
    };
    // The steps share state: "not a sub-mode" (12) is refused and keeps SUBMODE_IMAGE from the
    // step before. Every step expects an empty stack, since none of these commands pushes.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        exec_command(s.command, s.value);
        expect(s.after, {}, s.effects);
        if (s.after == SUBMODE_POINTER) {
            EXPECT_EQ(pointer_position.x, 0);
            EXPECT_EQ(pointer_position.y, 0);
            EXPECT_EQ(pointer_position.z, global_settings.configuration.screen_z) << "on the screen";
        }
    }
    leave();
    expect(SUBMODE_NORMAL, {}, {});
}

// On a display machine, entering sets the mode but pushes nothing. Entering the same sub-mode
// again changes nothing, and leaving, with nothing to pop, keeps SUBMODE_MENU.
TEST_F(SubModes, ADisplayMachineFollowsWithoutAStack) {
    const scoped_machine_role display(machine_role::display_machine);
    enter_submode(SUBMODE_MENU);
    expect(SUBMODE_MENU, {}, {});
    enter_submode(SUBMODE_MENU);
    expect(SUBMODE_MENU, {}, {});
    leave();
    expect(SUBMODE_MENU, {}, {});
}

}  // namespace

// The mouse handlers' choices: what a double click starts and what the Shift wheel steps. Picking
// and the pointer's direction over a drawn view are in tests/ui/gl.
#include "ui/mouse.h"

#include <gtest/gtest.h>

#include <vector>

#include "formats/modes.h"
#include "platform/keycodes.h"
#include "platform/mouse_input.h"
#include "scene/view_target_change.h"
#include "script/scale_commands.h"
#include "script/view_params.h"
#include "support/command_effects.h"
#include "ui/joints.h"

namespace {

class Mouse : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        scale_transition = {};
        view_turn = {};
    }
    void TearDown() override {
        scale_transition = {};
        view_turn = {};
        pointed_object = -1;
        command_engine_test::TearDown();
    }
};

TEST_F(Mouse, ShiftWheelStepsTheInformationWindowsFormRoundFive) {
    set_mode_if_valid(INFO_WINDOW_MODE, 0);
    std::vector<int> seen;
    for (int steps : {-1, -1, -1, -1, -1, 1, 1}) {
        on_mouse_wheel(wheel_wparam(steps, mk_shift));
        seen.push_back(get_mode(INFO_WINDOW_MODE));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 4, 3}));
    on_mouse_wheel(wheel_wparam(-1, 0));
    EXPECT_EQ(get_mode(INFO_WINDOW_MODE), 3) << "without Shift the wheel zooms instead";
}

TEST_F(Mouse, DoubleClickFliesToThePointedObjectOrTurnsTheViewToIt) {
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    set_mode_if_valid(TARGET, 2);
    const struct {
        int main_mode, pointed, flags;
        bool flight, turn;
    } cases[] = {
        {MODE_MAIN_SPACE, 5, 0, true, false},
        {MODE_MAIN_SPACE, 5, mk_control, false, true},
        {MODE_MAIN_SPACE, -1, 0, false, false},
        {MODE_MAIN_SPACE, 2, 0, false, false},  // the target already
        {MODE_MAIN_PLANETARIUM, 5, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.main_mode << " " << c.pointed << " " << c.flags);
        scale_transition = {};
        view_turn = {};
        set_mode_if_valid(MODE_MAIN, c.main_mode);
        pointed_object = c.pointed;
        on_double_click(10, 10, c.flags);
        EXPECT_EQ(scale_transition.target_change_running, c.flight);
        if (c.flight) {
            EXPECT_EQ(scale_transition.target_change_to, c.pointed);
        }
        EXPECT_EQ(view_turn.view_turn_running, c.turn);
        if (c.turn) {
            EXPECT_EQ(view_turn.view_turn_to, c.pointed);
        }
        set_mode_if_valid(TARGET, 2);
    }
}

}  // namespace

/*
 * Checks request_redraw, which picks COMMAND_FRAME or COMMAND_LOW_RES_FRAME from the machine role,
 * the low-res setting and whether input is active. It leaves frame_requested and low_res_drawing
 * set for the network loop, and on a controller it records the command for the display machines.
 * redraw_command reports what was asked. The fixture resets the three flags and the settings after
 * each test.
 */
#include "script/redraw.h"

#include <gtest/gtest.h>

#include "formats/command_ids.h"
#include "script/no_param_commands.h"
#include "support/command_effects.h"
#include "support/machine_role.h"

namespace {

class RedrawRequest : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        register_no_param_commands();
    }
    void TearDown() override {
        // These flags are globals read by the network loop, so they are cleared for the next test.
        input_active_now = false;
        frame_requested = false;
        low_res_drawing = false;
        global_settings = saved_settings;
        command_engine_test::TearDown();
    }

    const kvl_settings saved_settings = global_settings;
};

// The request is the frame command itself: the controller's record reaches the displays, and its
// handler leaves the flags that the network loop renders from.
TEST_F(RedrawRequest, CommandByRoleSettingAndInput) {
    struct row {
        machine_role role;
        bool low_res_setting, input;
        int command;  // 0: nothing asked
    };
    // A low-res frame is chosen only when the setting is on and input is active; a display machine
    // asks for nothing.
    const row rows[] = {
        {machine_role::stand_alone, false, false, COMMAND_FRAME},
        {machine_role::stand_alone, true, false, COMMAND_FRAME},
        {machine_role::stand_alone, true, true, COMMAND_LOW_RES_FRAME},
        {machine_role::stand_alone, false, true, COMMAND_FRAME},
        {machine_role::controller, true, true, COMMAND_LOW_RES_FRAME},
        {machine_role::controller, false, true, COMMAND_FRAME},
        {machine_role::display_machine, true, true, 0},
    };
    for (const row& r : rows) {
        const scoped_machine_role role{r.role};
        global_settings.performance.enable_draw_low_res = r.low_res_setting;
        input_active_now = r.input;
        // Cleared each row, so a true value can only come from this request.
        frame_requested = false;
        // Starts opposite to the input flag, so a low-res frame must set it and a frame asked for
        // without input must clear it.
        low_res_drawing = !r.input;
        request_redraw();
        const auto what = testing::Message() << int(r.role) << r.low_res_setting << r.input;
        EXPECT_EQ(redraw_command(), r.command) << what;
        EXPECT_EQ(frame_requested, r.command != 0) << what;
        if (r.command) {
            EXPECT_EQ(low_res_drawing, r.command == COMMAND_LOW_RES_FRAME) << what;
        }
        // Only the controller writes a record; the stand-alone and display machines write none.
        const std::vector<int> sent =
            r.role == machine_role::controller ? std::vector<int>{r.command} : std::vector<int>{};
        EXPECT_EQ(record_ids(take_records()), sent) << what;
    }
}

}  // namespace

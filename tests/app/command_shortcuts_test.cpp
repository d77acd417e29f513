#include "app/command_shortcuts.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/shell_services.h"
#include "app/view_state.h"
#include "formats/send_queue.h"
#include "formats/settings.h"
#include "script/exec_calls.h"
#include "shell_fakes.h"
#include "support/machine_role.h"
#include "support/service_fakes.h"

namespace {

class Shortcuts : public testing::Test {
  protected:
    void SetUp() override {
        recorded = {};
        reset_shell_recorder();
        countdown = {};
    }
    void TearDown() override {
        global_settings = {};
        star_brightness_factor = 1;
    }
};

TEST_F(Shortcuts, NumberCommandsByIdAndType) {
    star_brightness_factor = 2;
    const struct {
        const char* name;
        std::function<void()> call;
        issued_command issued;
    } cases[] = {
        {"set_planetarium_angle", [] { set_planetarium_angle(45); }, {'f', 83, 45}},
        {"set_time_zone_dt", [] { set_time_zone_dt(9); }, {'f', 85, 9}},
        {"set_mw_brightness", [] { set_mw_brightness(0.5f); }, {'f', 65, 0.5}},
        {"set_halpha_brightness", [] { set_halpha_brightness(0.25f); }, {'f', 66, 0.25}},
        {"set_speed_factor", [] { set_speed_factor(3); }, {'f', 51, 3}},
        {"set_font_size_factor", [] { set_font_size_factor(1.5f); }, {'f', 44, 1.5}},
        {"set_view_factor", [] { set_view_factor(4); }, {'f', 95, 4}},
        {"multiply_view_factor", [] { multiply_view_factor(1.5f); }, {'f', 95, 3}},
        {"command_chart_azimuth", [] { command_chart_azimuth(-30); }, {'f', 102, -30}},
        {"command_chart_altitude", [] { command_chart_altitude(100); }, {'f', 103, 100}},
        {"command_chart_scale", [] { command_chart_scale(7); }, {'f', 104, 7}},
        {"command_float_119", [] { command_float_119(0.75f); }, {'f', 119, 0.75}},
        {"command_float_120", [] { command_float_120(0.5f); }, {'f', 120, 0.5}},
        {"command_float_121", [] { command_float_121(6.5f); }, {'f', 121, 6.5}},
        {"set_progress_flag", [] { set_progress_flag(5); }, {'i', 115, 5}},
        {"set_progress_total", [] { set_progress_total(30); }, {'i', 116, 30}},
        {"set_progress_remaining", [] { set_progress_remaining(29); }, {'i', 117, 29}},
    };
    for (const auto& c : cases) {
        recorded.commands.clear();
        c.call();
        EXPECT_EQ(recorded.commands, std::vector<issued_command>{c.issued}) << c.name;
    }
    EXPECT_TRUE(recorded_calls().empty());
}

TEST_F(Shortcuts, CommandsWithoutANumber) {
    request_star_labels();
    request_capture();
    reset_view_orientation();
    global_settings.performance.enable_change_view_animation = false;
    reset_view_orientation();
    EXPECT_EQ(recorded_calls(),
              (std::vector<std::string>{"exec_command_no_param 96", "exec_command_no_param 114",
                                        "exec_command_no_param 77", "exec_command_no_param 76"}));

    recorded.selection = {"PLNT_MARS"};
    remove_selection_if_selected("PLNT_VENUS");
    remove_selection_if_selected("PLNT_MARS");
    EXPECT_EQ(recorded.string_commands, (std::vector<std::pair<int, std::string>>{{14, "PLNT_MARS"}}));
}

TEST_F(Shortcuts, ProgressIssuesItsKindAndLengthThenKeepsItsPace) {
    EXPECT_EQ(progress_fraction(), 1) << "a count-down of total 0 is done, and no division by 0";
    start_progress(4, 60, 3);
    EXPECT_EQ(recorded.commands, (std::vector<issued_command>{{'i', 115, 4}, {'i', 116, 60}}));
    EXPECT_EQ(countdown.ticks_per_step, 3);

    set_progress_steps(8);
    set_progress_display(5);
    EXPECT_EQ(countdown.kind, 5);
    EXPECT_EQ(progress_fraction(), 0);
    countdown.remaining = 2;
    EXPECT_EQ(progress_fraction(), 0.75f);
}

// The real command engine in place of the recording fakes: the commands are recorded for the display
// machines with their own types.
TEST_F(Shortcuts, OnAControllerTheyReachTheSendQueue) {
    shell_calls.exec_float_command = exec_float_command;
    shell_calls.exec_int_command = exec_int_command;
    shell_calls.exec_command_no_param = exec_command_no_param;
    const scoped_machine_role role(machine_role::controller);
    take_send_queue();

    set_speed_factor(2);
    EXPECT_EQ(take_send_queue(), (std::vector<uint8_t>{0x00, 0x08, 0x33, 0x00, 0x00, 0x00, 0x00, 0x40}));
    set_progress_total(30);
    EXPECT_EQ(take_send_queue(), (std::vector<uint8_t>{0x00, 0x06, 0x74, 0x00, 30, 0, 0, 0}));
    request_capture();
    EXPECT_EQ(take_send_queue(), (std::vector<uint8_t>{0x00, 0x00, 0x72, 0x00}));
}

}  // namespace

#include "script/no_param_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "core/time_scales.h"
#include "script/command.h"
#include "support/command_effects.h"
#include "support/machine_role.h"

namespace {

using calls = std::vector<std::string>;
using ids = std::vector<int>;

class NoParamCommands : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        register_no_param_commands();
    }
    void TearDown() override {
        scale_transition = {};
        global_settings = saved_settings;
        command_engine_test::TearDown();
    }
    static void run(int id) { kvl_command_no_param(id).exec(); }

    const kvl_settings saved_settings = global_settings;
    const scoped_machine_role controller{machine_role::controller};
};

// What each command records for the display machines, in order, and what it does.
TEST_F(NoParamCommands, RecordsAndEffects) {
    struct row {
        const char* what;
        int main_mode;
        int id;
        ids records;
        calls effects;
    };
    const std::vector<row> rows = {
        {"take-off, with no record of its own",
         MODE_MAIN_PLANETARIUM,
         COMMAND_LANDING_TAKEOFF,
         {93},
         {"take off"}},
        {"landing, with no record of its own", MODE_MAIN_SPACE, COMMAND_LANDING_TAKEOFF, {94}, {"land"}},
        {"planetarium view angle",
         MODE_MAIN_PLANETARIUM,
         COMMAND_RESET_VIEW_ANGLE,
         {83, 56},
         {"set_view_angle 45"}},
        {"head reset in space", MODE_MAIN_SPACE, COMMAND_RESET_VIEW_ANGLE, {77, 56}, {"head reset"}},
        {"an id without a handler", MODE_MAIN_SPACE, 21, {21}, {}},
        {"low-resolution frame", MODE_MAIN_SPACE, COMMAND_LOW_RES_FRAME, {90}, {}},
        {"frame", MODE_MAIN_SPACE, COMMAND_FRAME, {91}, {}},
        {"head at once",
         MODE_MAIN_SPACE,
         COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE,
         {76},
         {"head reset at once"}},
        {"refresh, handled by its owner", MODE_MAIN_SPACE, COMMAND_REFRESH, {92}, {"92 refresh"}},
        {"go to target", MODE_MAIN_SPACE, COMMAND_GO_TO_TARGET, {53}, {}},
        {"video play", MODE_MAIN_SPACE, COMMAND_VIDEO_PLAY, {110}, {"video play"}},
        {"menu back, handled by its owner", MODE_MAIN_SPACE, COMMAND_MENU_BACK, {113}, {"menu back"}},
    };
    for (const row& r : rows) {
        mode_array[MODE_MAIN] = r.main_mode;
        run(r.id);
        EXPECT_EQ(record_ids(take_records()), r.records) << r.what;
        EXPECT_EQ(take_effects(), r.effects) << r.what;
    }
}

// Today's civil date at the civil time of day the simulation shows, both in the time zone: the
// time of day comes from UT, not from TT read as civil time.
TEST_F(NoParamCommands, SetDateTodayKeepsTheCivilTimeOfDay) {
    set_time_zone(10);
    const double civil_offset = 10.0 / 24;
    const double saved_jd = current_jd();
    set_current_jd(jd_ut_to_tt(calendar_to_jd(2000, 1, 1, 20, 30, 0)));  // 06:30 on the 2nd in the zone
    run(COMMAND_SET_DATE_TODAY);
    const date_time shown = jd_to_calendar(jd_tt_to_ut(current_jd()) + civil_offset);
    const date_time today = jd_to_calendar(system_time_to_jd() + civil_offset);
    set_time_zone(0);
    set_current_jd(saved_jd);
    EXPECT_EQ(shown.year, today.year);
    EXPECT_EQ(shown.month, today.month);
    EXPECT_EQ(shown.day, today.day);
    EXPECT_NEAR(shown.hour * 3600 + shown.minute * 60 + shown.second, 6.5 * 3600, 1e-3) << "06:30";
    EXPECT_EQ(record_ids(take_records()), (ids{COMMAND_SET_TIME, COMMAND_SET_DATE_TODAY}));
}

}  // namespace

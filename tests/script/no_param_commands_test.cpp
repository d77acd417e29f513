/*
 * Checks the handlers that register_no_param_commands installs by running each command id through
 * kvl_command_no_param, then reading back what it recorded for the display machines (take_records)
 * and which effects it called (take_effects). The fixture runs as controller and puts head_reset,
 * scale_transition and global_settings back after each test, because those globals outlive a
 * single command. The landing fixture adds a targeted planet on top. Beyond the table of ids, the
 * tests trace the animated head reset tick by tick, the landing threshold and its nesting guard,
 * the take-off scale and the date-today command.
 */
#include "script/no_param_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/constants.h"
#include "core/current_time.h"
#include "core/julian_date.h"
#include "core/time_scales.h"
#include "script/command.h"
#include "script/command_def_file.h"
#include "script/command_set_tables.h"
#include "script/head_reset.h"
#include "support/command_effects.h"
#include "support/machine_role.h"

namespace {

using calls = std::vector<std::string>;
using ids = std::vector<int>;

class NoParamCommands : public command_engine_test {
  protected:
    // Handlers are registered before each test so that run can dispatch any id, and head_reset is
    // cleared so that a reset left running by an earlier test cannot tick on here.
    void SetUp() override {
        command_engine_test::SetUp();
        register_no_param_commands();
        head_reset = {};
    }
    void TearDown() override {
        head_reset = {};
        scale_transition = {};
        // saved_settings is a member initialiser, so it was copied when the fixture was built,
        // before SetUp or the test body could change global_settings.
        global_settings = saved_settings;
        command_engine_test::TearDown();
    }
    // Builds a command from the id alone and runs it at once; every test below goes through this
    // one path.
    static void run(int id) { kvl_command_no_param(id).exec(); }

    const kvl_settings saved_settings = global_settings;
    // Held for the fixture's whole life, so every test runs as the controller unless it opens its
    // own scoped_machine_role, as the landing rows do.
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
    // The rows run in order against one shared world that the loop never resets, so their order
    // matters. The base fixture sets no target planet, unlike LandingAndTakeOff, which is why the
    // landing row in space is refused.
    const std::vector<row> rows = {
        {"take-off, with no record of its own",
         MODE_MAIN_PLANETARIUM,
         COMMAND_LANDING_TAKEOFF,
         {93},
         {"head orientation", "satellites zoomed", "positions now"}},
        {"landing, with no record of its own, refused without a planet",
         MODE_MAIN_SPACE,
         COMMAND_LANDING_TAKEOFF,
         {94},
         {}},
        {"planetarium view angle",
         MODE_MAIN_PLANETARIUM,
         COMMAND_RESET_VIEW_ANGLE,
         {83, 56},
         {"set_view_angle 45"}},
        {"head reset in space, already at rest",
         MODE_MAIN_SPACE,
         COMMAND_RESET_VIEW_ANGLE,
         {75, 77, 56},
         {"head spin stopped", "head orientation"}},
        {"an id without a handler", MODE_MAIN_SPACE, 21, {21}, {}},
        {"low-resolution frame", MODE_MAIN_SPACE, COMMAND_LOW_RES_FRAME, {90}, {}},
        {"frame", MODE_MAIN_SPACE, COMMAND_FRAME, {91}, {}},
        {"head at once",
         MODE_MAIN_SPACE,
         COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE,
         {76},
         {"head spin stopped", "head orientation"}},
        {"refresh",
         MODE_MAIN_SPACE,
         COMMAND_REFRESH,
         {92},
         {"star names", "minor-body labels", "cluster labels", "galaxy labels", "minor-body orbits removed",
          "minor-body orbits built"}},
        {"go to target", MODE_MAIN_SPACE, COMMAND_GO_TO_TARGET, {53}, {}},
        {"video play", MODE_MAIN_SPACE, COMMAND_VIDEO_PLAY, {110}, {"video play"}},
        {"menu back on an empty menu stack", MODE_MAIN_SPACE, COMMAND_MENU_BACK, {113}, {}},
    };
    for (const row& r : rows) {
        // Only the main mode changes per row; the same id takes a different path in planetarium
        // and in space, as the paired COMMAND_LANDING_TAKEOFF and COMMAND_RESET_VIEW_ANGLE rows
        // show.
        mode_array[MODE_MAIN] = r.main_mode;
        run(r.id);
        // take_records and take_effects drain what they return, so each row compares only what its
        // own command produced.
        EXPECT_EQ(record_ids(take_records()), r.records) << r.what;
        EXPECT_EQ(take_effects(), r.effects) << r.what;
    }
}

// Menu back writes itself first; the last menu taken away leaves the menu sub-mode too.
TEST_F(NoParamCommands, MenuBackLeavesTheMenuSubModeWithItsLastEntry) {
    // Entering the sub-mode writes records and effects of its own; the two takes that follow drain
    // them so that only menu back's output is checked.
    enter_submode(SUBMODE_MENU);
    take_records();
    take_effects();
    // With two menus on the stack, the first back leaves one and stays in SUBMODE_MENU; the second
    // pops the last and must also drop to SUBMODE_NORMAL.
    world.menu_depth = 2;
    run(COMMAND_MENU_BACK);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_MENU);
    run(COMMAND_MENU_BACK);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
    const ids records = record_ids(take_records());
    // Two menu-back records plus at least one written by leaving the sub-mode; the checks below
    // require both menu-back records to come first.
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0], COMMAND_MENU_BACK);
    EXPECT_EQ(records[1], COMMAND_MENU_BACK) << "before what leaving the sub-mode writes";
    EXPECT_EQ(take_effects(), (calls{"menu popped", "menu popped"}));
}

// 90 degrees at every speed factor 1 lasts 0.9 s: three ticks of 300 ms, then the tick that ends it,
// each writing record 75.
TEST_F(NoParamCommands, AnimatedHeadResetTakesTheTimeOfItsAngle) {
    // With 300 ms ticks and a 90 degree turn lasting 0.9 s, each tick covers a third of the turn.
    set_timer_interval(300);
    // w = √0.5 gives a turn of 2·acos(√0.5) = 90 degrees, the angle read back through head.w
    // below.
    world.head = {std::sqrt(0.5), 0, 0, std::sqrt(0.5)};
    run(COMMAND_RESET_HEAD_ORIENTATION);
    EXPECT_NEAR(head_reset.duration, 0.9f, 1e-6f);
    // Starting the animation writes only the reset's own record; the per-tick records come from
    // step_head_reset.
    EXPECT_EQ(record_ids(take_records()), ids{77});
    int ticks = 0;
    // The cap of 10 keeps a reset that never stops from hanging the test; the expected count is 4.
    while (head_reset_running() && ticks < 10) {
        step_head_reset();
        ++ticks;
        EXPECT_EQ(record_ids(take_records()), ids{COMMAND_SET_HEAD_ORIENTATION}) << "tick " << ticks;
        if (ticks == 1) {
            // After one of three 300 ms steps, a third of 90 degrees is done, so 60 degrees (π/3)
            // remain, which is 2·acos(w) of the current head.
            EXPECT_NEAR(std::acos(world.head.w) * 2, M_PI / 3, 1e-6) << "a third of the way";
        }
    }
    EXPECT_EQ(ticks, 4);
    // The fourth tick ends the reset with the head at the identity quaternion.
    EXPECT_EQ(world.head, (quaternion<double>{}));
    // Run again from the identity, the reset finds no angle to turn, so no animation starts.
    run(COMMAND_RESET_HEAD_ORIENTATION);
    EXPECT_FALSE(head_reset_running()) << "at rest: nothing to animate";
}

// Each row makes the duration unusable: a zero speed factor, a quaternion of length 2, or NaN
// components. The reset then sets the identity at once instead of ticking.
TEST_F(NoParamCommands, AHeadResetWithoutAUsableDurationEndsAtOnce) {
    struct row {
        const char* what;
        quaternion<double> head;
        float speed;
    };
    const double nan = std::nan("");
    const std::vector<row> rows = {
        {"speed factor 0", {std::sqrt(0.5), std::sqrt(0.5), 0, 0}, 0.0f},
        {"not normalised", {2, 0, 0, 0}, 1.0f},
        {"not a number", {nan, 0, 0, nan}, 1.0f},
    };
    for (const row& r : rows) {
        world.head = r.head;
        speed_factor = r.speed;
        run(COMMAND_RESET_HEAD_ORIENTATION);
        EXPECT_FALSE(head_reset_running()) << r.what;
        EXPECT_EQ(world.head, (quaternion<double>{})) << r.what;
        // Both records come from the one run, since no ticks follow.
        EXPECT_EQ(record_ids(take_records()), (ids{75, 77})) << r.what;
    }
}

// A second 77 while a reset runs only stops the spin.
TEST_F(NoParamCommands, ASecondHeadResetWhileOneRunsOnlyStopsTheSpin) {
    // A 90 degree turn about y, so the first run starts an animation that is still going after one
    // tick.
    world.head = {std::sqrt(0.5), 0, std::sqrt(0.5), 0};
    run(COMMAND_RESET_HEAD_ORIENTATION);
    // Snapshot of the running reset, kept to show that the second command does not restart it.
    const head_reset_state first = head_reset;
    take_effects();
    step_head_reset();
    take_effects();
    run(COMMAND_RESET_HEAD_ORIENTATION);
    // The second command only stops the spin, and start stays the one taken by the first run.
    EXPECT_EQ(take_effects(), calls{"head spin stopped"});
    EXPECT_EQ(head_reset.start, first.start);
}

}  // namespace

namespace {

// Targets a planet at distance 1, so in the rows below target_radius alone is the ratio compared
// with the threshold.
class LandingAndTakeOff : public NoParamCommands {
  protected:
    void SetUp() override {
        NoParamCommands::SetUp();
        world.target_planet = true;
        world.target_distance = 1;
    }
};

// Landing needs the planet to fill tan(20 degrees) of radius over distance; a display machine
// lands without the test, yet the planet's own steps stay guarded there.
TEST_F(LandingAndTakeOff, LandingThresholdAndSteps) {
    // The full landing on a planet, in the order its steps run; a display machine without a planet
    // skips latitude, azimuth and view angle.
    const calls landed = {"move_current_location", "latitude 5",        "azimuth 30",   "set_view_angle 45",
                          "head orientation",      "satellites landed", "positions now"};
    struct row {
        const char* what;
        machine_role role;
        bool planet;
        double radius;
        calls effects;
    };
    // tan(20 degrees) as a double; at distance 1 it is the smallest radius at which a controller
    // may land.
    const double threshold = 0.36397022008895874;
    // Landing exactly at the threshold succeeds, so the comparison includes equality; nextafter
    // toward zero gives the next double down, the first that is refused.
    const std::vector<row> rows = {
        {"exactly at the threshold", machine_role::controller, true, threshold, landed},
        {"just below it", machine_role::controller, true, std::nextafter(threshold, 0.0), {}},
        {"not a planet", machine_role::stand_alone, false, 1, {}},
        {"display machine, far away", machine_role::display_machine, true, 1e-9, landed},
        {"display machine, no planet",
         machine_role::display_machine,
         false,
         1,
         {"move_current_location", "head orientation", "satellites landed", "positions now"}},
    };
    for (const row& r : rows) {
        // Overrides the fixture's controller role for this row only; the guard restores it when
        // the iteration ends.
        const scoped_machine_role role(r.role);
        mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
        world.target_planet = r.planet;
        world.target_radius = r.radius;
        run(COMMAND_LAND);
        EXPECT_EQ(take_effects(), r.effects) << r.what;
        // The main mode switches to planetarium exactly when the landing did anything.
        EXPECT_EQ(get_mode(MODE_MAIN), r.effects.empty() ? MODE_MAIN_SPACE : MODE_MAIN_PLANETARIUM) << r.what;
    }
}

// The nesting guard ends a landing set that lands again, with one line, and the outer landing ends.
TEST_F(LandingAndTakeOff, ALandingSetThatLandsAgainIsCutShort) {
    // The fixture file defines an AT_LANDING set that lands again, so the landing runs that set
    // inside itself.
    ASSERT_TRUE(
        read_command_def_file(std::string(KVL_FIXTURES_DIR) + "/script/at_landing_lands.kvd", PROGRAM_SLOT));
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    // The nesting guard reports on stderr; capturing it checks that exactly one line is written.
    testing::internal::CaptureStderr();
    run(COMMAND_LAND);
    const std::string errors = testing::internal::GetCapturedStderr();
    // The set is removed straight after the run so that it cannot fire on a landing in a later
    // test.
    clear_command_set_slot(PROGRAM_SLOT);
    EXPECT_EQ(errors, "Command set AT_LANDING cut short: sets nested too deep or too many commands\n");
    // The outer landing still completes, although its set was cut short.
    EXPECT_EQ(get_mode(MODE_MAIN), MODE_MAIN_PLANETARIUM);
}

TEST_F(LandingAndTakeOff, TakeOffLeavesThePlanetAtAScaleOfItsRadius) {
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    // With a radius of 6.4e6, the expected scale is 0.005 × 6.4e6 = 3.2e4 times M_TO_PC.
    world.target_radius = 6.4e6;
    run(COMMAND_LANDING_TAKEOFF);
    EXPECT_EQ(get_mode(MODE_MAIN), MODE_MAIN_SPACE);
    EXPECT_EQ(take_effects(), (calls{"observer orientation", "set_scale", "head orientation",
                                     "satellites zoomed", "positions now"}));
    EXPECT_NEAR(world.scale, 0.005 * 6.4e6 * M_TO_PC, 1e-20);
    // Take-off writes just the one record, COMMAND_TAKE_OFF, although it was run as
    // COMMAND_LANDING_TAKEOFF.
    EXPECT_EQ(record_ids(take_records()), ids{COMMAND_TAKE_OFF});
}

}  // namespace

namespace {

// Today's civil date at the civil time of day the simulation shows, both in the time zone: the
// time of day comes from UT, not from TT read as civil time.
TEST_F(NoParamCommands, SetDateTodayKeepsTheCivilTimeOfDay) {
    // A zone offset of +10 hours, so civil time is UT plus 10/24 of a day, the civil_offset below.
    set_time_zone(10);
    const double civil_offset = 10.0 / 24;
    const double saved_jd = current_jd();
    // current_jd holds TT, so the UT moment is converted first; 20:30 UT plus 10 h is 06:30 on 2
    // January in the zone.
    set_current_jd(jd_ut_to_tt(calendar_to_jd(2000, 1, 1, 20, 30, 0)));  // 06:30 on the 2nd in the zone
    run(COMMAND_SET_DATE_TODAY);
    // Converted back to UT and shifted by the zone offset, this is the civil date and time the
    // simulation now shows.
    const date_time shown = jd_to_calendar(jd_tt_to_ut(current_jd()) + civil_offset);
    // Today's civil date from the system clock, in the same zone.
    const date_time today = jd_to_calendar(system_time_to_jd() + civil_offset);
    // Zone and date are restored before the checks, so a failing check leaves no shifted clock
    // behind.
    set_time_zone(0);
    set_current_jd(saved_jd);
    EXPECT_EQ(shown.year, today.year);
    EXPECT_EQ(shown.month, today.month);
    EXPECT_EQ(shown.day, today.day);
    // 6.5 h is 23400 s: the time of day must stay 06:30 while the date moves to today.
    EXPECT_NEAR(shown.hour * 3600 + shown.minute * 60 + shown.second, 6.5 * 3600, 1e-3) << "06:30";
    // The date change goes out as a COMMAND_SET_TIME record, followed by the command's own record.
    EXPECT_EQ(record_ids(take_records()), (ids{COMMAND_SET_TIME, COMMAND_SET_DATE_TODAY}));
}

}  // namespace

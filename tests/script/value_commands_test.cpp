/*
 * Runs commands that carry one value and checks the globals they write. Float commands clamp, wrap
 * or refuse their value. Change commands scale a value and issue the matching float command. On a
 * controller only some commands write a record of their own, and StartAnimation turns durations
 * into timer ticks. Out-of-range values change nothing. The fixture restores the settings and
 * consumes any pending time change after each test, since several tests write both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/current_time.h"
#include "formats/settings.h"
#include "script/command.h"
#include "script/view_params.h"
#include "support/command_effects.h"
#include "support/machine_role.h"

namespace {

using calls = std::vector<std::string>;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class ValueCommands : public command_engine_test {
  protected:
    void TearDown() override {
        // Default-constructed settings undo what tests wrote into global_settings, such as the
        // joystick interval and the H-alpha share.
        global_settings = {};
        update_positions_if_time_changed();  // no pending time left for the next test
        command_engine_test::TearDown();
    }
};

// Clamps, wraps and the values that are stored as they are; a value that is not finite is refused.
TEST_F(ValueCommands, FloatCommandsStoreTheirValueWithTheirClampOrWrap) {
    // Each case runs one float command, reads back the global it targets through stored, and
    // compares that value with expected.
    const struct {
        int id;
        float value;
        std::function<float()> stored;
        float expected;
    } cases[] = {
        {COMMAND_SET_SPEED_FACTOR, 0.1f, [] { return speed_factor; }, 0.1f},
        {COMMAND_SET_SPEED_FACTOR, 10, [] { return speed_factor; }, 10},
        {COMMAND_SET_SPEED_FACTOR, 2.5f, [] { return speed_factor; }, 2.5f},
        {COMMAND_SET_SPEED_FACTOR, NaN, [] { return speed_factor; }, 1},
        {COMMAND_SET_MENU_AZIMUTH, -30, [] { return menu_azimuth; }, 330},
        {COMMAND_SET_MENU_AZIMUTH, 400, [] { return menu_azimuth; }, 40},
        {COMMAND_SET_MENU_AZIMUTH, 720, [] { return menu_azimuth; }, 360},  // one correction only
        {COMMAND_SET_MENU_ELEVATION, -100, [] { return menu_elevation; }, -90},
        {COMMAND_SET_MENU_ELEVATION, 95, [] { return menu_elevation; }, 90},
        {COMMAND_SET_MENU_ELEVATION, NaN, [] { return menu_elevation; }, 0},
        {COMMAND_SET_CHART_AZIMUTH, -30, [] { return chart_view.azimuth; }, 330},
        {COMMAND_SET_CHART_ELEVATION, 91, [] { return chart_view.altitude; }, 90},
        {COMMAND_SET_CHART_ZOOM, 0.1f, [] { return chart_view.scale; }, 0.2f},
        {COMMAND_SET_CHART_ZOOM, 9, [] { return chart_view.scale; }, 5},
        {COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING, 90, [] { return landing_azimuth; }, 90},
        {COMMAND_SET_PLANETARIUM_LATITUDE_LANDING, -5, [] { return landing_latitude; }, -5},
        {COMMAND_SET_STAR_BRIGHTNESS_FACTOR, 3, [] { return star_brightness_factor; }, 3},
        {COMMAND_SET_SCREEN_FADE, 0.25f, [] { return screen_fade_level; }, 0.25f},
        {COMMAND_SET_VIDEO_FADE, 0.5f, [] { return video_fade_level; }, 0.5f},
        {COMMAND_SET_MENU_FADE, 0.75f, [] { return menu_fade_level; }, 0.75f},
        {COMMAND_SET_TIME_ZONE_DT, 5.75f, [] { return float(time_zone()); }, 5.75f},
    };
    // Resetting the view parameters before each case makes a refused value show as the reset
    // value: NaN speed reads 1 and NaN menu elevation reads 0. Wrapping adds or subtracts 360
    // once, so -30 gives 330, 400 gives 40, and 720 gives 360, not 0. The chart zoom clamps to 0.2
    // … 5.
    for (const auto& c : cases) {
        reset_view_params();
        exec_command(c.id, c.value);
        EXPECT_FLOAT_EQ(c.stored(), c.expected) << "float " << c.id << " with " << c.value;
    }
    // Undoes the 5.75-hour zone set by the last case.
    set_time_zone(0);

    // A date fade of 0 hides the date. A fade of 0.4 shows it and is stored as given.
    exec_command(COMMAND_SET_DATE_FADE, 0.0f);
    EXPECT_FALSE(date_visible);
    exec_command(COMMAND_SET_DATE_FADE, 0.4f);
    EXPECT_TRUE(date_visible);
    EXPECT_FLOAT_EQ(date_fade_level.load(), 0.4f);
}

TEST_F(ValueCommands, ChangeCommandsIssueTheirFloatCommandWithTheFactor) {
    const scoped_machine_role controller(machine_role::controller);
    // Keyword 0 multiplies the speed by 1.2 each time (1 → 1.2 → 1.44). Keyword 1 divides by 1.2
    // and keyword 2 restores 1. 7 is no keyword and changes nothing.
    exec_command(COMMAND_CHANGE_SPEED, 0);
    exec_command(COMMAND_CHANGE_SPEED, 0);
    EXPECT_FLOAT_EQ(speed_factor, 1.44f);
    exec_command(COMMAND_CHANGE_SPEED, 1);
    EXPECT_FLOAT_EQ(speed_factor, 1.2f);
    exec_command(COMMAND_CHANGE_SPEED, 7);
    EXPECT_FLOAT_EQ(speed_factor, 1.2f) << "not a change keyword";
    exec_command(COMMAND_CHANGE_SPEED, 2);
    EXPECT_FLOAT_EQ(speed_factor, 1);
    // Only the float commands they issue write records.
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{51, 51, 51, 51}));

    exec_command(COMMAND_CHANGE_STAR_BRIGHTNESS, 0);  // BRIGHTEN: a smaller factor
    EXPECT_FLOAT_EQ(star_brightness_factor, float(std::pow(10.0, -0.2)));
    // Each step multiplies the star factor by 10^±0.2: from 10^-0.2, two DARKEN steps give
    // 10^(-0.2 + 0.4) = 10^0.2.
    exec_command(COMMAND_CHANGE_STAR_BRIGHTNESS, 1);
    exec_command(COMMAND_CHANGE_STAR_BRIGHTNESS, 1);
    EXPECT_FLOAT_EQ(star_brightness_factor, float(std::pow(10.0, 0.2)));

    // In MILKYWAY mode 3 the change leaves both brightness entries at 1 and marks no face dirty.
    // In mode 2 it scales entry 1 from 1 to 10^0.2. exchange(false) checks the flag and clears it
    // in one step.
    mode_array[MILKYWAY] = 3;
    milkyway_faces_dirty = false;
    exec_command(COMMAND_CHANGE_MW_BRIGHTNESS, 0);
    EXPECT_FLOAT_EQ(milkyway_brightness[0], 1);
    EXPECT_FLOAT_EQ(milkyway_brightness[1], 1);
    EXPECT_FALSE(milkyway_faces_dirty) << "MILKYWAY 3 has no brightness: no face waits for one";
    mode_array[MILKYWAY] = 2;
    exec_command(COMMAND_CHANGE_MW_BRIGHTNESS, 0);
    EXPECT_FLOAT_EQ(milkyway_brightness[1], float(std::pow(10.0, 0.2)));
    EXPECT_TRUE(milkyway_faces_dirty.exchange(false));
    EXPECT_EQ(take_effects(), calls{}) << "the faces are refilled, not loaded afresh";
}

// The H-alpha commands change a run-time factor: the configured share stays as the settings hold it,
// the weight is the two multiplied, and DEFAULT brings the configured share back.
TEST_F(ValueCommands, HAlphaCommandsLeaveTheConfiguredShare) {
    // The configured share for mode 2 is 2.5. Each step must leave it there, change only factor
    // entry 1 and mark the faces dirty.
    global_settings.milky_way.halpha_brightness[1] = 2.5f;
    mode_array[MILKYWAY] = 2;
    milkyway_faces_dirty = false;
    const struct {
        const char* what;
        std::function<void()> run;
        float factor;
    } steps[] = {
        {"SetHAlphaBrightness 3", [] { exec_command(COMMAND_SET_HALPHA_BRIGHTNESS, 3.0f); }, 3},
        {"ChangeHAlphaBrightness DARKEN", [] { exec_command(COMMAND_CHANGE_HALPHA_BRIGHTNESS, 1); },
         3 * float(std::pow(10.0, -0.2))},
        {"ChangeHAlphaBrightness DEFAULT", [] { exec_command(COMMAND_CHANGE_HALPHA_BRIGHTNESS, 2); }, 1},
    };
    // DARKEN scales the factor 3 by 10^-0.2. DEFAULT sets the factor back to 1, not to the
    // configured 2.5.
    for (const auto& step : steps) {
        step.run();
        EXPECT_FLOAT_EQ(global_settings.milky_way.halpha_brightness[1], 2.5f) << step.what;
        EXPECT_FLOAT_EQ(halpha_brightness_factor[1], step.factor) << step.what;
        EXPECT_FLOAT_EQ(halpha_brightness_factor[0], 1) << step.what << ": MILKYWAY 1 keeps its own";
        EXPECT_TRUE(milkyway_faces_dirty.exchange(false)) << step.what;
    }
    EXPECT_EQ(take_effects(), calls{});
}

// Which commands write their own record: one row per command, with the ids written in order.
TEST_F(ValueCommands, RecordsWrittenByEachCommand) {
    const scoped_machine_role controller(machine_role::controller);
    // With TARGET at 3, the ChangeViewTarget row asks for the target already set and writes no
    // record.
    mode_array[TARGET] = 3;
    set_current_jd(2451545.0);  // the time commands move from a time the ephemerides serve
    const struct {
        const char* what;
        std::function<void()> run;
        std::vector<int> ids;
    } rows[] = {
        {"an unknown float id", [] { exec_command(9999, 1.0f); }, {9999}},
        {"SetTitlePage", [] { exec_command(COMMAND_SET_TITLE_PAGE, 2); }, {COMMAND_SET_TITLE_PAGE}},
        {"ChangeTarget", [] { exec_command(COMMAND_CHANGE_TARGET, 5); }, {}},
        {"ChangeViewTarget to the target", [] { exec_command(COMMAND_CHANGE_VIEW_TARGET, 3); }, {}},
        {"an int without a handler", [] { exec_command(COMMAND_SET_EXTRA_ROTATIONS, 2); }, {}},
        {"count-down step",
         [] { exec_command(COMMAND_COUNTDOWN_STEP, 4); },
         {COMMAND_FRAME, COMMAND_COUNTDOWN_STEP}},
        {"StartAnimation", [] { exec_command(COMMAND_START_ANIMATION, 6); }, {115, 116}},
        {"AdvanceTimeStep", [] { exec_command(COMMAND_ADVANCE_TIME_STEP, 1); }, {COMMAND_SET_TIME}},
        {"SetTime",
         [] {
             exec_command(COMMAND_SET_TIME_OF_DAY, kvl_time_prm{1, 2, 3});
         },
         {COMMAND_SET_TIME}},
        {"SetDate",
         [] {
             exec_command(COMMAND_SET_DATE, kvl_date_prm{2000, 1, 1});
         },
         {COMMAND_SET_TIME}},
        {"control read-out", [] { exec_command(COMMAND_SET_CONTROL_READOUT, char(2)); }, {101}},
        {"SetOrientation",
         [] {
             // A quaternion with one non-zero part, not of unit length, is taken and recorded.
             exec_command(COMMAND_SET_ORIENTATION, quaternion<double>{0, 0, 2, 0});
         },
         {74}},
        {"pointer", [] { set_pointer_position(1, 2, 3); }, {COMMAND_SET_POINTER_POSITION}},
        {"floating point",
         [] {
             set_floating_object_position({1, 2, 3});
         },
         {COMMAND_SET_FLOATING_POSITION}},
        {"a parameter list",
         [] {
             exec_command(5, std::vector<kvl_prm_pair>{{"a", "b"}});
         },
         {}},
    };
    // Records are taken right after each row, so a row sees only its own ids. A count-down step
    // writes COMMAND_FRAME before its own record. The time commands all record as
    // COMMAND_SET_TIME. An unknown float id is still recorded under its number.
    for (const auto& row : rows) {
        row.run();
        EXPECT_EQ(record_ids(take_records()), row.ids) << row.what;
    }
    EXPECT_EQ(control_readout_kind, 2);
    EXPECT_EQ(title_page, 2);
    EXPECT_EQ(pointer_position.z, 3);
    EXPECT_EQ(floating_position.y, 2);
    // These are the effects of all rows together, in the order the rows ran.
    EXPECT_EQ(take_effects(), (calls{"change_target 5", "redraw", "observer orientation"}));
}

TEST_F(ValueCommands, StartAnimationCountsTimerTicks) {
    // The expected totals match duration × 1000 ÷ interval: 8 × 1000 ÷ 5 = 1600 for kind 5, and 3
    // × 1000 ÷ 5 = 600 for kind 4.
    global_settings.joystick.timer_interval = 5;
    global_settings.title.title_duration = 8;
    global_settings.credit_roll.duration = 3;
    const struct {
        int kind;
        int total;
    } cases[] = {{5, 1600}, {4, 600}, {6, 30}};
    for (const auto& c : cases) {
        countdown = {0, 0, 0, 9};
        exec_command(COMMAND_START_ANIMATION, c.kind);
        EXPECT_EQ(countdown.kind, c.kind);
        EXPECT_EQ(countdown.total, c.total) << "kind " << c.kind;
        EXPECT_EQ(countdown.remaining, c.total);
        EXPECT_EQ(countdown.ticks_per_step, 1);
    }
    // 3 is no animation keyword, so the count-down keeps kind 6's total of 30.
    exec_command(COMMAND_START_ANIMATION, 3);
    EXPECT_EQ(countdown.total, 30) << "not an animation keyword";

    global_settings.title.title_duration = -1;
    exec_command(COMMAND_START_ANIMATION, 5);
    EXPECT_EQ(countdown.total, 0) << "a negative duration counts no ticks";
    EXPECT_EQ(progress_fraction(), 1) << "a count-down of total 0 is done";

    exec_command(COMMAND_SET_COUNTDOWN_TOTAL, 8);
    // With a total of 8, step 2 leaves kind 0 and a fraction of 0.75, which is 1 − 2 ÷ 8.
    exec_command(COMMAND_COUNTDOWN_STEP, 2);
    EXPECT_EQ(countdown.kind, 0);
    EXPECT_FLOAT_EQ(progress_fraction(), 0.75f);
    // A negative total is stored as 0.
    exec_command(COMMAND_SET_COUNTDOWN_TOTAL, -5);
    EXPECT_EQ(countdown.total, 0);
    EXPECT_EQ(take_effects(), calls{"redraw"});
    const scoped_machine_role display(machine_role::display_machine);
    exec_command(COMMAND_COUNTDOWN_STEP, 1);
    EXPECT_EQ(take_effects(), calls{}) << "a display machine renders what the controller asks for";
}

// Values from scripts and peers that index a table, and values that would spread NaN, are ignored.
TEST_F(ValueCommands, OutOfRangeAndNonFiniteValuesChangeNothing) {
    mode_array[TARGET] = 3;
    const struct {
        const char* what;
        std::function<void()> run;
    } rows[] = {
        {"language -1", [] { exec_command(COMMAND_LOAD_TEXT_FILES, -1); }},
        {"language past the list", [] { exec_command(COMMAND_LOAD_TEXT_FILES, 100); }},
        {"chart kind 3", [] { exec_command(COMMAND_OPEN_3D_CHART, 3); }},
        {"chart kind -1", [] { exec_command(COMMAND_OPEN_3D_CHART, -1); }},
        {"NaN pointer", [] { set_pointer_position(NaN, 0, 1); }},
    };
    // Every row is refused: there is no effect, and the sub-mode stays SUBMODE_NORMAL, which an
    // accepted Open3DChart would leave.
    for (const auto& row : rows) {
        row.run();
        EXPECT_EQ(take_effects(), calls{}) << row.what;
        EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL) << row.what;
    }
    // The chart kind keeps 0, and the NaN position leaves the pointer at the origin.
    EXPECT_EQ(chart_view.kind, 0);
    EXPECT_EQ(pointer_position, (vector3<float>{}));
}

// A chart kind outside the three is not stored, so it cannot lock every later chart out.
TEST_F(ValueCommands, Open3DChartStoresTheChartAndEntersItsSubMode) {
    exec_command(COMMAND_OPEN_3D_CHART, 2);
    EXPECT_EQ(chart_view.kind, 2);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_3D_CHART);
    // 4 is refused and kind 2 stays; the 1 after it is still taken.
    exec_command(COMMAND_OPEN_3D_CHART, 4);
    exec_command(COMMAND_OPEN_3D_CHART, 1);
    EXPECT_EQ(chart_view.kind, 1);
}

}  // namespace

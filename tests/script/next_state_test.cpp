/*
 * Checks the state that each script command predicts through calc_next_state, which takes a state
 * and returns the state after the command. Most cases start from one sample state and apply the
 * field changes the command should make. A command that changes no field the state holds, or an
 * input it refuses (NaN, infinity, a malformed item, an unknown unit), is expected to give the
 * sample back unchanged. Calendar steps and civil times are compared in UT against ERFA's
 * Gregorian calendar, while the state itself holds TT. Civil-time tests set a time zone and return
 * it to 0 afterwards, and command-set tests store their sets in the program slot, which is cleared
 * after each test.
 */
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "core/current_time.h"
#include "core/julian_date.h"
#include "core/time_scales.h"
#include "formats/command_ids.h"
#include "script/command.h"
#include "script/command_set_tables.h"
#include "script/next_state.h"
#include "script/time_replacement.h"

namespace {

// Wraps a typed value as kvl_command<T> behind the base pointer, so commands with different
// parameter types fit in one array. T follows the literal: 5.0 makes a double command and 90.0f a
// float one.
template <class T>
std::shared_ptr<kvl_command_base> command(int id, const T& value) {
    return std::make_shared<kvl_command<T>>(id, value);
}
std::shared_ptr<kvl_command_base> no_param(int id) {
    return std::make_shared<kvl_command_no_param>(id);
}

// A state in which every field differs from what the commands below set.
kvl_state_object sample_state() {
    // Time 2451545.0 is the J2000.0 epoch. Neither orientation is the identity {1, 0, 0, 0} that
    // the resets set, so a reset shows as a change.
    kvl_state_object s;
    s.time = 2451545.0;
    s.time_step = 7;
    s.target = 4;
    s.view_target = 9;
    s.view_target_mode = 1;
    s.orientation = {0, 1, 0, 0};
    s.scale = 2;
    s.planetarium_azimuth = 10;
    s.planetarium_latitude = 20;
    s.planetarium_view_angle = 30;
    s.head_orientation = {0, 0, 1, 0};
    s.acceleration_time = 3;
    s.deceleration_time = 4;
    return s;
}

TEST(NextState, EachCommandChangesOnlyTheFieldsItNames) {
    // Declared outside the table, because several change lambdas capture them by reference.
    const quaternion<double> identity{1, 0, 0, 0}, turned{0, 0, 0, 1};
    // AdvanceTime examples: "7200" with no unit counts seconds, so 7200 / 86400 = 2 / 24 day, the
    // same as "2 h". "2 weeks", "inf" and "1e308 d" are all expected to leave the time unchanged.
    const struct {
        const char* name;
        std::shared_ptr<kvl_command_base> command;
        // Applies to a copy of the sample only the fields the command should alter. An empty
        // lambda means the command must return the state unchanged.
        std::function<void(kvl_state_object&)> change;
    } cases[] = {
        {"SetModesToDefault", no_param(COMMAND_SET_MODES_TO_DEFAULT),
         [](kvl_state_object& s) { s.view_target_mode = 0, s.view_target = 4; }},
        {"ResetViewAngle", no_param(COMMAND_RESET_VIEW_ANGLE),
         [](kvl_state_object& s) { s.planetarium_view_angle = 45; }},
        {"ResetHeadOrientation", no_param(COMMAND_RESET_HEAD_ORIENTATION),
         [&](kvl_state_object& s) { s.head_orientation = identity; }},
        {"a redraw", no_param(COMMAND_FRAME), [](kvl_state_object&) {}},
        {"SetNumOfExtraRotation", command(COMMAND_SET_EXTRA_ROTATIONS, 2),
         [](kvl_state_object& s) { s.extra_rotations = 2; }},
        {"SetNumOfExtraRotationHead", command(COMMAND_SET_EXTRA_HEAD_ROTATIONS, -1),
         [](kvl_state_object& s) { s.extra_head_rotations = -1; }},
        {"ChangeTarget, animated", command(COMMAND_CHANGE_TARGET, 2), [](kvl_state_object&) {}},
        {"SetScale", command(COMMAND_SET_SCALE, 5.0), [](kvl_state_object& s) { s.scale = 5; }},
        {"ChangeScale", command(COMMAND_CHANGE_SCALE, 6.0), [](kvl_state_object& s) { s.scale = 6; }},
        {"SetJDTT", command(COMMAND_SET_TIME, 2460000.5), [](kvl_state_object& s) { s.time = 2460000.5; }},
        {"SetPlanetariumAzimuth", command(COMMAND_SET_PLANETARIUM_AZIMUTH, 90.0f),
         [](kvl_state_object& s) { s.planetarium_azimuth = 90; }},
        {"SetPlanetariumLatitude", command(COMMAND_SET_PLANETARIUM_LATITUDE, 5.0f),
         [](kvl_state_object& s) { s.planetarium_latitude = 5; }},
        {"SetPlanetariumAngle", command(COMMAND_SET_PLANETARIUM_ANGLE, 60.0f),
         [](kvl_state_object& s) { s.planetarium_view_angle = 60; }},
        {"SetPlanetariumAzimuthLanding", command(COMMAND_SET_PLANETARIUM_AZIMUTH_LANDING, 1.0f),
         [](kvl_state_object&) {}},
        {"SetOrientation", command(COMMAND_SET_ORIENTATION, turned),
         [&](kvl_state_object& s) { s.orientation = turned; }},
        {"SetHeadOrientation", command(COMMAND_SET_HEAD_ORIENTATION, turned),
         [&](kvl_state_object& s) { s.head_orientation = turned; }},
        {"base orientation", command(COMMAND_BASE_ORIENTATION, turned), [](kvl_state_object&) {}},
        {"SetTarget, view target following", command(COMMAND_SET_MODE, mode_option{TARGET, 2}),
         [](kvl_state_object& s) { s.target = 2; }},
        {"SetViewTarget, another object", command(COMMAND_SET_MODE, mode_option{VIEW_TARGET, 6}),
         [&](kvl_state_object& s) { s.view_target = 6, s.head_orientation = identity; }},
        {"SetViewTargetMode", command(COMMAND_SET_MODE, mode_option{VIEW_TARGET_MODE, 0}),
         [](kvl_state_object& s) { s.view_target_mode = 0; }},
        {"SetTimeStep", command(COMMAND_SET_MODE, mode_option{TIME_STEP, 9}),
         [](kvl_state_object& s) { s.time_step = 9; }},
        {"SetZoomMode", command(COMMAND_SET_MODE, mode_option{ZOOM, 2}), [](kvl_state_object&) {}},
        {"SetPlanetariumView",
         command(COMMAND_SET_PLANETARIUM_VIEW, std::vector<std::string>{"Azimuth:90", "LatitudeLanding:10"}),
         [](kvl_state_object& s) { s.planetarium_azimuth = 90; }},
        {"SetPlanetariumView, all three",
         command(COMMAND_SET_PLANETARIUM_VIEW,
                 std::vector<std::string>{"azimuth : 1", "\"Latitude\":2", "VIEWANGLE:3e1"}),
         [](kvl_state_object& s) {
             // "3e1" gives 30, and the keys are matched whatever their case, spacing or quotes. In
             // the next case the bare "Latitude" item makes the whole list refused, so even the
             // valid azimuth 1 is not applied.
             s.planetarium_azimuth = 1, s.planetarium_latitude = 2, s.planetarium_view_angle = 30;
         }},
        {"SetPlanetariumView with an item it cannot take",
         command(COMMAND_SET_PLANETARIUM_VIEW, std::vector<std::string>{"azimuth : 1", "Latitude", ":5"}),
         [](kvl_state_object&) {}},
        {"SetTransitionParams",
         command(COMMAND_SET_TRANSITION_PARAMS, std::vector<std::string>{"DT1:2.5", "DT2:3"}),
         [](kvl_state_object& s) { s.acceleration_time = 2.5f, s.deceleration_time = 3; }},
        {"SetTransitionParams with an item it cannot take",
         command(COMMAND_SET_TRANSITION_PARAMS, std::vector<std::string>{"DT1:2.5", "DT2:x", "DT3:1"}),
         [](kvl_state_object&) {}},
        {"SetTransitionParams, no NaN",
         command(COMMAND_SET_TRANSITION_PARAMS, std::vector<std::string>{"DT1:nan", "DT2:inf"}),
         [](kvl_state_object&) {}},
        {"AdvanceTime 2 h", command(COMMAND_ADVANCE_TIME, std::string("2 h")),
         [](kvl_state_object& s) { s.time += 2.0 / 24; }},
        {"AdvanceTime 2h", command(COMMAND_ADVANCE_TIME, std::string("2h")),
         [](kvl_state_object& s) { s.time += 2.0 / 24; }},
        {"AdvanceTime 7200", command(COMMAND_ADVANCE_TIME, std::string("7200")),
         [](kvl_state_object& s) { s.time += 2.0 / 24; }},
        {"AdvanceTime -1 DAY", command(COMMAND_ADVANCE_TIME, std::string("-1 DAY")),
         [](kvl_state_object& s) { s.time -= 1; }},
        {"AdvanceTime 2 weeks", command(COMMAND_ADVANCE_TIME, std::string("2 weeks")),
         [](kvl_state_object&) {}},
        {"AdvanceTime inf", command(COMMAND_ADVANCE_TIME, std::string("inf")), [](kvl_state_object&) {}},
        {"SetJDTT NaN", command(COMMAND_SET_TIME, std::nan("")), [](kvl_state_object&) {}},
        {"SetScale inf", command(COMMAND_SET_SCALE, HUGE_VAL), [](kvl_state_object&) {}},
        {"SetPlanetariumAzimuth NaN", command(COMMAND_SET_PLANETARIUM_AZIMUTH, std::nanf("")),
         [](kvl_state_object&) {}},
        {"SetOrientation NaN", command(COMMAND_SET_ORIENTATION, quaternion<double>{std::nan(""), 0, 0, 0}),
         [](kvl_state_object&) {}},
        {"SetTime with a NaN second", command(COMMAND_SET_TIME_OF_DAY, kvl_time_prm{1, 2, std::nan("")}),
         [](kvl_state_object&) {}},
        {"AdvanceTime 1e308 d", command(COMMAND_ADVANCE_TIME, std::string("1e308 d")),
         [](kvl_state_object&) {}},
        {"an unknown command set", command(COMMAND_EXEC_COMMAND_SET, std::string("NONE")),
         [](kvl_state_object&) {}},
        {"SwitchOn", command(COMMAND_SWITCH_ON, std::vector<std::string>{"SUN_DISP"}),
         [](kvl_state_object&) {}},
        {"a char", command(COMMAND_SET_CONTROL_READOUT, char(1)), [](kvl_state_object&) {}},
        {"a parameter list", command(3, std::vector<kvl_prm_pair>{{"DT1", "2"}}), [](kvl_state_object&) {}},
        {"a media item", command(COMMAND_SHOW_MEDIA_ITEM, media_file_info{}), [](kvl_state_object&) {}},
    };
    for (const auto& c : cases) {
        kvl_state_object expected = sample_state();
        c.change(expected);
        // Each case starts from a fresh sample, so one case cannot change the input of the next.
        const kvl_state_object next = c.command->calc_next_state(sample_state());
        EXPECT_EQ(next, expected) << c.name;
        // The separate time check reports the difference in days beside the case name, with a
        // tolerance of 1e-9 day.
        EXPECT_NEAR(next.time, expected.time, 1e-9) << c.name;
    }
}

// Aiming the view at the current target itself: the head turns back, the mode stays.
TEST(NextState, ViewTargetModeFollowsWhetherTheViewTargetIsTheTarget) {
    // Mode 0, with the view already on the target, is the case in which the view target follows
    // the target.
    kvl_state_object s = sample_state();
    s.view_target_mode = 0;
    s.view_target = s.target;
    // Aiming at the target itself keeps mode 0 but still resets the head to the identity.
    const kvl_state_object same =
        command(COMMAND_SET_MODE, mode_option{VIEW_TARGET, s.target})->calc_next_state(s);
    EXPECT_EQ(same.view_target_mode, 0);
    EXPECT_EQ(same.head_orientation, (quaternion<double>{1, 0, 0, 0}));
    EXPECT_EQ(same.view_target, s.target);

    const kvl_state_object other =
        command(COMMAND_SET_MODE, mode_option{VIEW_TARGET, 11})->calc_next_state(s);
    EXPECT_EQ(other.view_target_mode, 1);
    // From mode 0 a new target takes the view target along with it. From `other`, which is in mode
    // 1, the view target stays at 11.
    const kvl_state_object retarget = command(COMMAND_SET_MODE, mode_option{TARGET, 12})->calc_next_state(s);
    EXPECT_EQ(retarget.view_target, 12) << "view target follows the target in mode 0";
    const kvl_state_object kept = command(COMMAND_SET_MODE, mode_option{TARGET, 12})->calc_next_state(other);
    EXPECT_EQ(kept.view_target, 11) << "and stays in mode 1";
}

// eraCal2jd returns 0 for a valid date and splits the JD at 0 h into 2400000.5 plus the MJD; hours
// / 24 adds the time of day. Example: 2000-01-01 with 12 h gives 2451544.5 + 0.5 = 2451545.0.
// Passing 24 - 1/60 hours means 23:59.
double erfa_jd(int year, int month, int day, double hours) {
    double djm0 = 0, djm = 0;
    EXPECT_EQ(eraCal2jd(year, month, day, &djm0, &djm), 0);
    return djm0 + djm + hours / 24;
}

// Time steps of AdvanceTimeStep in the state's unit, made in UT on the civil calendar. The expected UT
// instants come from ERFA's Gregorian calendar; a Julian date before the 1582 switch is written as
// the Gregorian date of the same day (1582-10-04 Julian is 1582-10-14 Gregorian).
TEST(NextState, TimeStepsFollowTheCalendar) {
    // As the case names show, unit 1 steps 10 s, 5 steps 4 h, 6 steps a sidereal day, 7 a day, 8 a
    // week, 9 a month, 10 a year and 12 a century. Month and year steps count on past the month's
    // end: 31 February 2001 is 3 March, and 29 February 2001 is 1 March. Julian 1500-06-01 is
    // written as Gregorian 1500-06-11. With unit 1 and n = -6 the step is -60 s, so 00:00 becomes
    // 23:59.
    const struct {
        const char* name;
        int unit, n;
        double from_ut, to_ut;
    } cases[] = {
        {"31 January + 1 month is 3 March", 9, 1, erfa_jd(2001, 1, 31, 12), erfa_jd(2001, 3, 3, 12)},
        {"3 March - 1 month", 9, -1, erfa_jd(2001, 3, 3, 12), erfa_jd(2001, 2, 3, 12)},
        {"29 February + 1 year", 10, 1, erfa_jd(2000, 2, 29, 6), erfa_jd(2001, 3, 1, 6)},
        {"two days back over the leap day", 7, -2, erfa_jd(2024, 3, 1, 0), erfa_jd(2024, 2, 28, 0)},
        {"three weeks", 8, 3, erfa_jd(2023, 12, 20, 18), erfa_jd(2024, 1, 10, 18)},
        {"4 hours over midnight", 5, 1, erfa_jd(2010, 12, 31, 22), erfa_jd(2011, 1, 1, 2)},
        {"10 seconds back", 1, -6, erfa_jd(2010, 1, 1, 0), erfa_jd(2009, 12, 31, 24 - 1.0 / 60)},
        {"Julian 4 October + 1 day is Gregorian 15 October", 7, 1, erfa_jd(1582, 10, 14, 6),
         erfa_jd(1582, 10, 15, 6)},
        {"and back", 7, -1, erfa_jd(1582, 10, 15, 6), erfa_jd(1582, 10, 14, 6)},
        {"a Julian century: 1600 - 100 years is Julian 1500", 12, -1, erfa_jd(1600, 6, 1, 0),
         erfa_jd(1500, 6, 11, 0)},
        {"n = 0 with a calendar unit", 9, 0, erfa_jd(2001, 1, 31, 12), erfa_jd(2001, 1, 31, 12)},
        {"a unit outside the table", 13, 5, erfa_jd(2001, 1, 31, 12), erfa_jd(2001, 1, 31, 12)},
    };
    for (const auto& c : cases) {
        kvl_state_object s;
        s.time_step = c.unit;
        // The state holds TT, so the start is converted from UT and the result converted back. The
        // tolerance of 1e-7 day is about 9 ms.
        s.time = jd_ut_to_tt(c.from_ut);
        const kvl_state_object next = command(COMMAND_ADVANCE_TIME_STEP, c.n)->calc_next_state(s);
        EXPECT_NEAR(jd_tt_to_ut(next.time), c.to_ut, 1e-7) << c.name;
    }
}

TEST(NextState, SiderealStepsAreOneFixedStep) {
    kvl_state_object s;
    // Unit 6 is one sidereal day of 1 / 1.0027379 day, taken n times; 2 steps is about 1.99454
    // days, and n = 0 leaves the time exactly as it was.
    s.time_step = 6;
    s.time = 2451545.0;
    EXPECT_EQ(command(COMMAND_ADVANCE_TIME_STEP, 0)->calc_next_state(s).time, s.time);
    EXPECT_NEAR(command(COMMAND_ADVANCE_TIME_STEP, 2)->calc_next_state(s).time, s.time + 2 / 1.0027379, 1e-9);
    EXPECT_NEAR(command(COMMAND_ADVANCE_TIME_STEP, -3)->calc_next_state(s).time, s.time - 3 / 1.0027379,
                1e-9);
}

TEST(NextState, PresentTimeIsTheSystemClockInTT) {
    // The readings before and after bracket the command's reading of the clock, because the clock
    // moves between calls. All three are compared in TT.
    const double before = jd_ut_to_tt(system_time_to_jd());
    const double next = no_param(COMMAND_SET_PRESENT_TIME)->calc_next_state(sample_state()).time;
    const double after = jd_ut_to_tt(system_time_to_jd());
    EXPECT_GE(next, before);
    EXPECT_LE(next, after);
}

class CivilTime : public testing::Test {
  protected:
    // Later tests see time zone 0 again.
    void TearDown() override { set_time_zone(0); }
};

// At time zone 9, 21:00 civil is 12:00 UT.
TEST_F(CivilTime, SetDateKeepsTheCivilTimeOfDay) {
    set_time_zone(9);
    kvl_state_object s;
    // 12:00 UT on 1 March 2024 is 21:00 civil at zone 9. A new date keeps 21:00 civil, so the
    // expected UT stays 12:00 on that date. 2024 has 29 days in February, so 30 February counts on
    // to 1 March.
    s.time = jd_ut_to_tt(erfa_jd(2024, 3, 1, 12));
    const struct {
        kvl_date_prm date;
        double ut;
    } cases[] = {
        {{2024, 7, 4}, erfa_jd(2024, 7, 4, 12)},
        {{1900, 1, 1}, erfa_jd(1900, 1, 1, 12)},   // Delta T differs by a minute
        {{2024, 2, 30}, erfa_jd(2024, 3, 1, 12)},  // counted on, not clamped
    };
    for (const auto& c : cases) {
        const auto set_date = command(COMMAND_SET_DATE, c.date);
        const kvl_state_object once = set_date->calc_next_state(s);
        EXPECT_NEAR(jd_tt_to_ut(once.time), c.ut, 1e-8) << c.date.year << "-" << c.date.month;
        // Applying the same date again to its own result must give the same instant, within 1e-9
        // day.
        EXPECT_NEAR(set_date->calc_next_state(once).time, once.time, 1e-9) << "set twice, the same instant";
    }
}

TEST_F(CivilTime, SetTimeKeepsTheCivilDate) {
    // Example: at zone 9, 12:00 UT on 1 March is 21:00 civil on 1 March, so 08:30 civil that day
    // is 23:30 UT on 29 February. At zone -5, 03:00 UT on 1 January 2000 is 22:00 civil on 31
    // December, so 06:00 civil is 11:00 UT that day.
    const struct {
        double zone, from_ut;
        kvl_time_prm time;
        double to_ut;
    } cases[] = {
        {9, erfa_jd(2024, 3, 1, 12), {8, 30, 0}, erfa_jd(2024, 2, 29, 23.5)},
        {9, erfa_jd(2024, 3, 1, 12), {23, 0, 30}, erfa_jd(2024, 3, 1, 14 + 0.5 / 60)},
        // 23:59:30 UT is already the next day in TT; the civil date is still 1 March.
        {0, erfa_jd(2024, 3, 1, 23 + 59.5 / 60), {12, 0, 0}, erfa_jd(2024, 3, 1, 12)},
        {-5, erfa_jd(2000, 1, 1, 3), {6, 0, 0}, erfa_jd(1999, 12, 31, 11)},
    };
    for (const auto& c : cases) {
        set_time_zone(c.zone);
        kvl_state_object s;
        s.time = jd_ut_to_tt(c.from_ut);
        const kvl_state_object next = command(COMMAND_SET_TIME_OF_DAY, c.time)->calc_next_state(s);
        EXPECT_NEAR(jd_tt_to_ut(next.time), c.to_ut, 2e-8) << c.time.hour << ":" << c.time.minute;
        // The result may lie up to 2e-8 day above the time asked for, but never below it.
        EXPECT_GE(jd_tt_to_ut(next.time), c.to_ut) << "never a hair below the time asked for";
    }
}

// The state's own time is the base, so that a transition aims where the command will land.
TEST_F(CivilTime, ReplacementsTakeTheStatesTime) {
    kvl_state_object s;
    // 06:00 UT at zone 0. The date command and jd_with_date must both keep 06:00 on 1991-01-01, so
    // a transition and the command agree.
    s.time = jd_ut_to_tt(erfa_jd(1990, 5, 5, 6));
    EXPECT_NEAR(jd_tt_to_ut(command(COMMAND_SET_DATE, kvl_date_prm{1991, 1, 1})->calc_next_state(s).time),
                erfa_jd(1991, 1, 1, 6), 1e-8);
    EXPECT_NEAR(jd_tt_to_ut(jd_with_date(s.time, {1991, 1, 1}, 0)), erfa_jd(1991, 1, 1, 6), 1e-8);
}

// The sets go into the program's slot of the command-set tables, which each test leaves empty.
class CommandSets : public testing::Test {
  protected:
    // Clears the slot so that no set defined here can be found by another test.
    void TearDown() override { clear_command_set_slot(PROGRAM_SLOT); }
    static void define(const std::string& name, command_list commands) {
        store_command_set(PROGRAM_SLOT, name, {std::move(commands), MENU_FLAG_NONE});
    }
};

TEST_F(CommandSets, ASetAppliesItsCommandsInOrder) {
    // Scale is set to 3 and then 7 within the set, so the later command wins and 7 is expected.
    define("A", {command(COMMAND_SET_SCALE, 3.0), command(COMMAND_SET_EXTRA_ROTATIONS, 5),
                 command(COMMAND_SET_SCALE, 7.0)});
    define("OUTER", {command(COMMAND_EXEC_COMMAND_SET, std::string("A")),
                     command(COMMAND_SET_EXTRA_HEAD_ROTATIONS, 2)});
    kvl_state_object expected = sample_state();
    expected.scale = 7;
    expected.extra_rotations = 5;
    expected.extra_head_rotations = 2;
    EXPECT_EQ(command(COMMAND_EXEC_COMMAND_SET, std::string("OUTER"))->calc_next_state(sample_state()),
              expected);
    // "a" matches no stored set, so the state comes back unchanged.
    EXPECT_EQ(command(COMMAND_EXEC_COMMAND_SET, std::string("a"))->calc_next_state(sample_state()),
              sample_state())
        << "set names are exact";
}

// A set that names itself, twice over, would never end; it is followed only so far.
TEST_F(CommandSets, ASetThatNamesItselfEnds) {
    // Each run of LOOP names itself twice. Only the azimuth of 10 is checked, and the call is
    // expected to return at all.
    define("LOOP", {command(COMMAND_SET_PLANETARIUM_AZIMUTH, 10.0f),
                    command(COMMAND_EXEC_COMMAND_SET, std::string("LOOP")),
                    command(COMMAND_EXEC_COMMAND_SET, std::string("LOOP"))});
    const kvl_state_object next =
        command(COMMAND_EXEC_COMMAND_SET, std::string("LOOP"))->calc_next_state(sample_state());
    EXPECT_EQ(next.planetarium_azimuth, 10);

    // Run right after LOOP, ONCE must still apply its scale of 9, so the limit on following sets
    // does not carry over from one outer command to the next.
    define("ONCE", {command(COMMAND_SET_SCALE, 9.0)});
    EXPECT_EQ(command(COMMAND_EXEC_COMMAND_SET, std::string("ONCE"))->calc_next_state(sample_state()).scale,
              9)
        << "the next outer command starts afresh";
}

}  // namespace

/*
 * Tests timer_tick, which each tick steps the count-down, the head reset, the scale and
 * view-target changes, the animations, flick coasts and key input, and asks for redraws. Each test
 * sets some of that state, calls timer_tick with a tick length in milliseconds, then checks the
 * state, the records a controller sends and the "redraw" effects collected by take_effects. The
 * fixture runs one tick before each test so that earlier input is settled, and resets keys,
 * submode, head reset, scale transition, view turn and head orientation afterwards, since all of
 * these are shared globals. input_timer_rest_ms is checked both against hand-made activity records
 * and against input_tick_activity_now after real ticks.
 */
#include "ui/timer_tick.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "platform/keycodes.h"
#include "platform/timer.h"
#include "scene/camera_orientations.h"
#include "scene/head_reset.h"
#include "scene/navigation.h"
#include "scene/scale_commands.h"
#include "script/command.h"
#include "script/countdown.h"
#include "script/int_commands.h"
#include "script/no_param_commands.h"
#include "script/switches.h"
#include "script/view_params.h"
#include "solar/view_target_change.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "ui/gamepad_state.h"
#include "ui/head_commands.h"
#include "ui/inertia.h"
#include "ui/navigation_step.h"
#include "ui/timer_animations.h"

namespace {

using calls = std::vector<std::string>;

class TimerTick : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        register_int_commands();
        register_no_param_commands();
        register_head_commands();
        record_frame_commands();
        head_reset = {};
        menu_fade_rate = 0;  // the menus' start-up fade-in would ask for a redraw on every tick
        gamepad_acquire(true);
        // Input that an earlier test left active ends here, with its one redraw.
        timer_tick(tick_period_ms());
        // The settling tick's redraw is dropped so that each test starts from an empty effect
        // list.
        take_effects();
    }
    void TearDown() override {
        gamepad_acquire(false);
        release_all_keys();
        mode_array[MODE_SUBMODE] = SUBMODE_NORMAL;
        head_reset = {};
        scale_transition = {};
        view_turn = {};
        set_head_orientation({});
        command_engine_test::TearDown();
    }
};

// Every ticks_per_step ticks one step fewer remains (int COMMAND_COUNTDOWN_STEP), until none does.
TEST_F(TimerTick, CountDownStepsEveryTicksPerStepTicks) {
    // With two steps and three ticks per step, the third tick leaves 1 and the sixth leaves 0.
    // Each step brings one redraw, and the count stops at zero, which gives the two expected
    // redraws.
    set_progress_steps(2);
    countdown.ticks_per_step = 3;
    std::vector<int> remaining;
    for (int tick = 0; tick < 10; ++tick) {
        timer_tick(tick_period_ms());
        remaining.push_back(countdown.remaining);
    }
    EXPECT_EQ(remaining, (std::vector<int>{2, 2, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(take_effects(), (calls{"redraw", "redraw"}));
}

TEST_F(TimerTick, HeadResetIsSteppedWithARedrawUntilItEnds) {
    // A quarter turn about z (w = x... = cos 45°, z = sin 45°), which the reset must bring back to
    // the identity.
    set_head_orientation({std::sqrt(0.5), 0, 0, std::sqrt(0.5)});
    kvl_command_no_param(COMMAND_RESET_HEAD_ORIENTATION).exec();
    take_effects();
    int ticks = 0;
    // The cap of 1000 ticks ends the loop even if the reset never stops, so the test fails rather
    // than hangs.
    while (head_reset_running() && ticks < 1000) {
        timer_tick(tick_period_ms());
        ++ticks;
    }
    EXPECT_EQ(get_head_orientation(), (quaternion<double>{}));
    EXPECT_EQ(take_effects(), calls(size_t(ticks), "redraw")) << "a redraw each tick";
    // Once the reset has ended, a further tick has nothing to step and asks for no redraw.
    timer_tick(tick_period_ms());
    EXPECT_TRUE(take_effects().empty());
}

// One step of each running navigation per tick, in a fixed order, and one redraw for them all: the
// records a controller sends show the order.
TEST_F(TimerTick, NavigationStepsRunOncePerTickInOrder) {
    // As controller, every step is sent as a record, so the record ids show the order in which the
    // steps ran.
    const scoped_machine_role controller(machine_role::controller);
    set_head_orientation({std::sqrt(0.5), 0, 0, std::sqrt(0.5)});
    kvl_command_no_param(COMMAND_RESET_HEAD_ORIENTATION).exec();
    scale_transition.log_scale_to = 1;
    scale_transition.transition_duration = 1;
    scale_transition.target_change_running = scale_transition.scale_change_running = true;
    view_turn.view_turn_duration = 1;
    view_turn.view_turn_running = true;
    // Records and effects from the setup are dropped so that only this tick's are compared.
    take_records();
    take_effects();
    timer_tick(tick_period_ms());
    EXPECT_EQ(record_ids(take_records()),
              (std::vector<int>{COMMAND_SET_FLOATING_POSITION, COMMAND_SET_SCALE,
                                COMMAND_SET_VIEW_CHANGE_ORIENTATION, COMMAND_SET_HEAD_ORIENTATION,
                                COMMAND_SET_SCALE, COMMAND_FRAME}));
    // With a one-second duration, 0.01 is one tick's share. Two changes run, yet the progress
    // advances once, not twice.
    EXPECT_EQ(scale_transition.transition_progress, 0.01f)
        << "the shared progress moves once per running change";
    int redraws = 0;
    // Other effects may come with the tick, so only the redraws are counted.
    for (const std::string& e : take_effects()) redraws += e == "redraw";
    EXPECT_EQ(redraws, 1);
}

TEST_F(TimerTick, ADisplayMachineStepsNothing) {
    // On a display machine the tick leaves the count-down and the reset untouched and asks for
    // nothing.
    const scoped_machine_role display(machine_role::display_machine);
    set_progress_steps(2);
    set_head_orientation({std::sqrt(0.5), 0, 0, std::sqrt(0.5)});
    kvl_command_no_param(COMMAND_RESET_HEAD_ORIENTATION).exec();
    take_effects();
    timer_tick(tick_period_ms());
    EXPECT_EQ(countdown.remaining, 2);
    EXPECT_EQ(head_reset.progress, 0.0f);
    EXPECT_TRUE(take_effects().empty());
}

TEST_F(TimerTick, AnInactiveWindowReadsNoKeysButTheCountDownGoesOn) {
    // Releasing the gamepad stands for an inactive window.
    gamepad_acquire(false);
    init_joystick_defaults();
    set_progress_steps(2);
    countdown.ticks_per_step = 1;
    mode_array[MODE_SUBMODE] = SUBMODE_BLACKOUT;
    // 'Z' would leave blackout, as ACrossPressLeavesBlackout shows, so the unchanged submode
    // proves the key went unread.
    set_key_down('Z', true);
    timer_tick(tick_period_ms());
    EXPECT_EQ(countdown.remaining, 1);
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_BLACKOUT);
}

TEST_F(TimerTick, IdleTicksAskForNoRedrawButTheTickAfterInputEndsDoes) {
    timer_tick(tick_period_ms());
    EXPECT_TRUE(take_effects().empty());
    // Marking input active stands for input that has just ended; the next tick gives its one
    // redraw and clears the mark.
    mark_input_active();
    timer_tick(tick_period_ms());
    EXPECT_EQ(take_effects(), (calls{"redraw"})) << "input ended with the previous tick";
    timer_tick(tick_period_ms());
    EXPECT_TRUE(take_effects().empty());
    EXPECT_FALSE(input_active());
}

TEST_F(TimerTick, ACrossPressLeavesBlackout) {
    init_joystick_defaults();
    // The stack is emptied so that leaving blackout lands in the normal submode.
    clear_submode_stack();
    mode_array[MODE_SUBMODE] = SUBMODE_BLACKOUT;
    set_key_down('S', true);
    timer_tick(tick_period_ms());
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_BLACKOUT) << "other buttons do nothing there";
    set_key_down('Z', true);
    timer_tick(tick_period_ms());
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
    EXPECT_FALSE(take_effects().empty());
}

// Where frames are slow the ticks come late, each waiting for the scene lock a view holds while it is
// drawn: every animation of the tick still lasts its time, whether the ticks come on time or 100 ms
// apart. The last tick of each only ends it.
TEST_F(TimerTick, EachAnimationLastsItsTimeHoweverLateTheTicksCome) {
    // The settings and scale are global, so they are saved here and restored at the end.
    const kvl_settings saved_settings = global_settings;
    const double saved_scale = current_scale();
    global_settings.credit_roll.duration = 3;
    global_settings.date.disp_duration = 1;
    global_settings.date.fade_duration = 0.5f;
    // Both switches are set so that show_date_again runs the display and then the fade: 1 s plus
    // 0.5 s gives the 1.5 s expected.
    set_switch_bit(SWITCH_DATE_DISP, true);
    set_switch_bit(SWITCH_DATE_FADE, true);
    struct animation {
        const char* what;
        double seconds;
        void (*start)();
        bool (*running)();
    };
    const animation animations[] = {
        {"the scale from 1e-3 up by e^(4.6 x 2.1)", 2.1,
         [] {
             set_scale(1e-3);
             start_scale_change(1e-3 * std::exp(4.6 * 2.1));
         },
         [] { return scale_transition.scale_change_running; }},
        {"the head reset of 90 degrees", 0.9,
         [] {
             set_head_orientation({std::sqrt(0.5), 0, 0, std::sqrt(0.5)});
             kvl_command_no_param(COMMAND_RESET_HEAD_ORIENTATION).exec();
         },
         head_reset_running},
        {"a view-target turn of a second", 1,
         [] {
             view_turn = {};
             view_turn.view_turn_duration = 1;
             view_turn.view_turn_running = true;
         },
         [] { return view_turn.view_turn_running; }},
        {"the credits' count-down", 3, [] { exec_command(COMMAND_START_ANIMATION, int(ANIMATION_CREDITS)); },
         countdown_running},
        {"the menus' fade-in", 0.5,
         [] {
             menu_fade_level = 0;
             menu_fade_rate = 2;
         },
         [] { return menu_fade_rate != 0; }},
        {"the date shown, then faded", 1.5, show_date_again, [] { return date_fade_timer > 0; }},
    };
    for (const animation& a : animations)
        for (const unsigned ms : {5u, 100u}) {
            a.start();
            int ticks = 0;
            // The cap keeps an animation that never ends from hanging the test.
            while (a.running() && ticks < 100000) {
                timer_tick(ms);
                ++ticks;
            }
            // The bounds allow a shortfall of only rounding and an overrun of up to two ticks. For
            // example, the 0.9 s head reset at 100 ms must take 9 to 11 ticks.
            const double lasted = ticks * ms / 1000.0;
            EXPECT_GE(lasted, a.seconds - 1e-6) << a.what << ", ticks " << ms << " ms apart";
            EXPECT_LE(lasted, a.seconds + 2 * ms / 1000.0) << a.what << ", ticks " << ms << " ms apart";
        }
    set_scale(saved_scale);
    global_settings = saved_settings;
}

// A tick after a stall of seconds moves an animation on by no more than longest_tick_ms.
TEST_F(TimerTick, ATickAfterAStallMovesOnByTheLongestTickAtMost) {
    // Ten seconds at full length, so one clamped tick moves the progress by only a small fraction.
    scale_transition.log_scale_to = 1;
    scale_transition.transition_duration = 10;
    scale_transition.scale_change_running = true;
    // A 5000 ms tick counts as longest_tick_ms at most, so the progress equals longest_tick_ms /
    // 1000 / 10.
    timer_tick(5000);
    EXPECT_FLOAT_EQ(scale_transition.transition_progress, longest_tick_ms / 1000.0f / 10);
}

// A flick's coast is stepped period by period, so it slows and turns the same however late the
// ticks come: a head spin and the space zoom lever over one second of ticks.
TEST_F(TimerTick, AFlickCoastsTheSameWithTicks10And100MillisecondsApart) {
    const double saved_scale = current_scale();
    // The space main mode is set so that the space zoom lever is the one that moves.
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    // The handlers route the coasts' commands into the scale and the head orientation, so the
    // readings see them.
    set_command_handler<double>(COMMAND_SET_SCALE, set_scale_handler);
    set_command_handler<quaternion<double>>(COMMAND_SET_HEAD_ORIENTATION, set_head_orientation);
    struct coast {
        const char* what;
        void (*flick)();
        double (*reading)();
    };
    const coast coasts[] = {
        {"head spin",
         [] {
             set_head_orientation({});
             set_spin_velocity(head_spin_inertia, {0, 0, 1});
         },
         [] { return 2 * std::acos(std::min(1.0, get_head_orientation().w)); }},
        {"zoom lever",
         [] {
             set_scale(1);
             set_lever_velocity(space_zoom_lever, 20);
         },
         [] { return std::log(current_scale()); }},
    };
    for (const coast& c : coasts) {
        double after[2] = {};
        for (const int i : {0, 1}) {
            const unsigned ms = i == 0 ? 10 : 100;
            c.flick();
            // Both loops cover one second: 100 ticks of 10 ms or 10 ticks of 100 ms.
            for (unsigned t = 0; t < 1000; t += ms) timer_tick(ms);
            after[i] = c.reading();
        }
        // The coast must move the reading visibly, or agreement between the two runs would prove
        // nothing.
        EXPECT_GT(std::abs(after[0]), 0.1) << c.what << " coasts";
        // Stepping period by period must keep the two results within a relative 1e-4.
        EXPECT_NEAR(after[1], after[0], std::abs(after[0]) * 1e-4) << c.what;
    }
    // The spin and the lever velocity are stopped so that no coast carries into a later test.
    stop_head_spin();
    set_lever_velocity(space_zoom_lever, 0);
    set_scale(saved_scale);
}

// The timer keeps its period while anything moves, is held or counts; else it rests until woken,
// or only as long as the real-time clock or the search for a gamepad allow.
TEST(InputTimerRest, FollowsWhatTheNextTickWouldDo) {
    struct case_ {
        const char* what;
        input_tick_activity activity;
        int rest_ms;
    };
    // A rest of -1 keeps the tick period, 0 rests until woken, and a positive value rests that
    // many milliseconds. A clock due now still rests 1 ms, and with both limits the sooner one
    // wins, so 101 beats 1000.
    const case_ cases[] = {
        {"nothing at all", {}, 0},
        {"a navigation step moved", {.moved = true}, -1},
        {"a key or button held", {.input_held = true}, -1},
        {"input just ended", {.input_active = true}, -1},
        {"a gamepad open", {.gamepad_open = true}, -1},
        {"title pages counting", {.countdown_running = true}, -1},
        {"cursor counting to hide", {.cursor_countdown = true}, -1},
        {"real-time clock due later", {.realtime_due_ms = 60}, 60},
        {"real-time clock due now", {.realtime_due_ms = 0}, 1},
        {"gamepad looked for", {.gamepad_looked_for = true}, 1000},
        {"both: the sooner", {.gamepad_looked_for = true, .realtime_due_ms = 101}, 101},
        {"held key beats the clock", {.input_held = true, .realtime_due_ms = 50}, -1},
    };
    for (const case_& c : cases) EXPECT_EQ(input_timer_rest_ms(c.activity), c.rest_ms) << c.what;
}

// The same, read from the program's state after real ticks.
TEST_F(TimerTick, ActivityAfterATickShowsWhatKeepsTheTimerAwake) {
    timer_tick(tick_period_ms());
    // After an idle tick nothing keeps the timer awake.
    EXPECT_EQ(input_timer_rest_ms(input_tick_activity_now(0)), 0) << "left alone";

    set_key_down('S', true);
    timer_tick(tick_period_ms());
    EXPECT_TRUE(input_tick_activity_now(0).input_held);
    set_key_down('S', false);
    // Two ticks after the release: the first ends the input with its redraw, the second finds
    // nothing.
    timer_tick(tick_period_ms());
    timer_tick(tick_period_ms());
    EXPECT_EQ(input_timer_rest_ms(input_tick_activity_now(0)), 0) << "the key let go";

    set_progress_steps(2);
    timer_tick(tick_period_ms());
    EXPECT_TRUE(input_tick_activity_now(0).countdown_running);
    // The count-down is cleared so that it does not keep later checks awake.
    set_progress_steps(0);

    mark_input_active();
    // Before any tick, the mark alone keeps the period, since its end still needs a redraw.
    EXPECT_EQ(input_timer_rest_ms(input_tick_activity_now(0)), -1) << "the end of input still redraws";
    // Two ticks use up the mark before the clock is checked.
    timer_tick(tick_period_ms());
    timer_tick(tick_period_ms());

    set_switch_bit(SWITCH_REALTIME_MODE, true);
    timer_tick(tick_period_ms());
    // With real-time mode on, the clock is due a positive time after the current tick count.
    EXPECT_EQ(input_tick_activity_now(tick_count_ms()).realtime_due_ms > 0, true);
    set_switch_bit(SWITCH_REALTIME_MODE, false);
    // With it off, -1 means no clock time limits the rest.
    EXPECT_EQ(input_tick_activity_now(0).realtime_due_ms, -1);
}

}  // namespace

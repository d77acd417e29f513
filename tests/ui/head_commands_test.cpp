// The head resets and the view-target command: the coasting spin stopped first, the animated reset
// timed by its angle, and the view-target turn only away from the target and inside the table.
#include "ui/head_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "scene/camera_orientations.h"
#include "scene/head_reset.h"
#include "script/command.h"
#include "script/object_table.h"
#include "script/view_params.h"
#include "solar/view_target_change.h"
#include "support/machine_role.h"
#include "support/state_engine.h"
#include "ui/inertia.h"

namespace {

using ids = std::vector<int>;

// Each test starts with three stars registered under A, B and C, so indices 0 to 2 exist and 3 is
// past the table. Target and view target are both object 0, no reset or view turn is running, the
// speed factor is 1, and a spin about z runs, so a test can check whether its command stopped that
// spin.
class HeadCommands : public state_engine_test {
  protected:
    void SetUp() override {
        state_engine_test::SetUp();
        register_head_commands();
        clear_scene_objects();
        for (const char* key : {"A", "B", "C"}) register_object(kvl_object(OBJECT_STAR, 0, 0, 0), key);
        mode_array[TARGET] = 0;
        mode_array[VIEW_TARGET] = 0;
        head_reset = {};
        view_turn = {};
        speed_factor = 1;
        head_spin_inertia = {};
        set_spin_velocity(head_spin_inertia, {0, 0, 1});
        // Drops the records written during setup, so a test's take_records shows only what its own
        // commands wrote.
        take_records();
    }
    void TearDown() override {
        head_reset = {};
        view_turn = {};
        head_spin_inertia = {};
        set_head_orientation({});
        // Restores the settings copied when the fixture was built, undoing the animation switch
        // the view-target test changes.
        global_settings = saved_settings;
        clear_scene_objects();
        state_engine_test::TearDown();
    }
    static void run(int id) { kvl_command_no_param(id).exec(); }
    // Any non-zero component of omega counts as spinning.
    static bool spinning() { return !(head_spin_inertia.omega == vector3<float>{}); }

    // Initialised at construction, before SetUp, so it holds the settings as they were before any
    // test ran.
    const kvl_settings saved_settings = global_settings;
    const scoped_machine_role controller{machine_role::controller};
};

TEST_F(HeadCommands, AtOnceStopsTheSpinAndStraightensTheHead) {
    set_head_orientation({0, 1, 0, 0});
    run(COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE);
    EXPECT_FALSE(spinning());
    EXPECT_EQ(get_head_orientation(), (quaternion<double>{}));
    EXPECT_EQ(record_ids(take_records()), ids{COMMAND_RESET_HEAD_ORIENTATION_AT_ONCE});
}

// 90 degrees at every speed factor 1 lasts 0.9 s: three ticks of 300 ms, then the tick that ends it,
// each writing record 75.
TEST_F(HeadCommands, AnimatedHeadResetTakesTheTimeOfItsAngle) {
    // Here w is the square root of 0.5, so the head is 2·acos(w) = 90 degrees from identity. At
    // speed factor 1 that gives a 0.9 s reset.
    set_head_orientation({std::sqrt(0.5), 0, 0, std::sqrt(0.5)});
    run(COMMAND_RESET_HEAD_ORIENTATION);
    EXPECT_FALSE(spinning());
    EXPECT_NEAR(head_reset.duration, 0.9f, 1e-6f);
    EXPECT_EQ(record_ids(take_records()), ids{COMMAND_RESET_HEAD_ORIENTATION});
    int ticks = 0;
    // The ten-tick cap ends the loop if the reset never finishes.
    while (head_reset_running() && ticks < 10) {
        step_head_reset(0.3f);
        ++ticks;
        EXPECT_EQ(record_ids(take_records()), ids{COMMAND_SET_HEAD_ORIENTATION}) << "tick " << ticks;
        if (ticks == 1) {
            // After 0.3 s of 0.9 s, a third of the 90 degrees is covered. The remaining 60 degrees
            // (π/3) is what 2·acos(w) measures.
            EXPECT_NEAR(std::acos(get_head_orientation().w) * 2, M_PI / 3, 1e-6) << "a third of the way";
        }
    }
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(get_head_orientation(), (quaternion<double>{}));
    // The head is now at identity, so a second reset has no angle to animate.
    run(COMMAND_RESET_HEAD_ORIENTATION);
    EXPECT_FALSE(head_reset_running()) << "at rest: nothing to animate";
}

// Each row leaves no usable duration: a zero speed factor, a quaternion of length 2, or NaN
// components. The reset then snaps to identity at once, writing a set-orientation record before
// its own.
TEST_F(HeadCommands, AHeadResetWithoutAUsableDurationEndsAtOnce) {
    const double nan = std::nan("");
    const struct {
        const char* what;
        quaternion<double> head;
        float speed;
    } rows[] = {
        {"speed factor 0", {std::sqrt(0.5), std::sqrt(0.5), 0, 0}, 0.0f},
        {"not normalised", {2, 0, 0, 0}, 1.0f},
        {"not a number", {nan, 0, 0, nan}, 1.0f},
    };
    for (const auto& r : rows) {
        set_head_orientation(r.head);
        speed_factor = r.speed;
        run(COMMAND_RESET_HEAD_ORIENTATION);
        EXPECT_FALSE(head_reset_running()) << r.what;
        EXPECT_EQ(get_head_orientation(), (quaternion<double>{})) << r.what;
        EXPECT_EQ(record_ids(take_records()),
                  (ids{COMMAND_SET_HEAD_ORIENTATION, COMMAND_RESET_HEAD_ORIENTATION}))
            << r.what;
    }
}

// A second reset while one runs only stops the spin.
TEST_F(HeadCommands, ASecondHeadResetWhileOneRunsOnlyStopsTheSpin) {
    set_head_orientation({std::sqrt(0.5), 0, std::sqrt(0.5), 0});
    run(COMMAND_RESET_HEAD_ORIENTATION);
    const head_reset_state first = head_reset;
    // A 5 ms step leaves the 90-degree reset still running when the second command arrives.
    step_head_reset(0.005f);
    set_spin_velocity(head_spin_inertia, {0, 1, 0});
    run(COMMAND_RESET_HEAD_ORIENTATION);
    EXPECT_FALSE(spinning());
    // An unchanged start shows the running reset was kept, not restarted.
    EXPECT_EQ(head_reset.start, first.start);
    EXPECT_TRUE(head_reset_running());
}

// Only an animated turn stops the spin; the view target is set at once without the animation.
TEST_F(HeadCommands, TheViewTargetTurnsOnlyAwayFromTheTargetAndInsideTheTable) {
    // Object 0 is the target, and 3 and -1 fall outside the three stars, so those rows change
    // nothing. With animation off, object 2 is set at once. When a turn is marked running, the
    // view target stays 0 while the spin is stopped.
    const struct {
        const char* what;
        int object;
        bool animated;
        int view_target;
        bool spin_stopped;
    } rows[] = {
        {"the target", 0, true, 0, false},
        {"past the table", 3, true, 0, false},
        {"below the table", -1, true, 0, false},
        {"at once", 2, false, 2, false},
        {"animated, a turn already running", 1, true, 0, true},
    };
    for (const auto& r : rows) {
        // Each row starts from view target 0 with the spin running again, so no row depends on the
        // one before.
        mode_array[VIEW_TARGET] = 0;
        set_spin_velocity(head_spin_inertia, {0, 0, 1});
        global_settings.performance.enable_change_view_animation = r.animated;
        view_turn.view_turn_running = r.animated;
        exec_command(COMMAND_CHANGE_VIEW_TARGET, r.object);
        EXPECT_EQ(get_mode(VIEW_TARGET), r.view_target) << r.what;
        EXPECT_EQ(spinning(), !r.spin_stopped) << r.what;
    }
}

}  // namespace

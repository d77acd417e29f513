// The animated scale change: its duration, the scales it will not start from or to, and its ticks,
// which issue "SetScale" geometrically between the two scales and end a tick after the progress is 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "formats/settings.h"
#include "script/no_param_commands.h"
#include "script/scale_commands.h"
#include "support/command_effects.h"

namespace {

class ScaleChange : public command_engine_test {
  protected:
    // scale_transition is a global, so a change left running by a test is cleared along with the
    // settings.
    void TearDown() override {
        scale_transition = {};
        global_settings = saved_settings;
        command_engine_test::TearDown();
    }
    const kvl_settings saved_settings = global_settings;
};

TEST_F(ScaleChange, TakesASecondPerFactorOfAHundredAndAtLeastHalfOne) {
    // The expected durations run about 0.11% over the base-100 logarithm of the ratio (3.003372 s
    // rather than 3 for a factor of a million), and never fall below 0.5 s. Only the ratio counts,
    // so 10 to 1 matches 1 to 10, and 5e-3 to 5e3 matches 1 to 1e6.
    const double cases[][3] = {{1, 2, 0.5},        {1, 10, 0.50056},      {10, 1, 0.50056},
                               {1, 1e6, 3.003372}, {5e-3, 5e3, 3.003372}, {3, 3, 0.5}};
    for (const auto& [from, to, seconds] : cases)
        EXPECT_NEAR(scale_transition_duration(from, to), seconds, 1e-5) << from << " " << to;
}

TEST_F(ScaleChange, NoChangeToOrFromAScaleWithoutALogarithm) {
    // None of these has a finite logarithm, so each is refused both as the destination and as the
    // current scale.
    const double bad[] = {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (const double scale : bad) {
        // Asks for a change from the current world scale to the bad value.
        start_scale_change(scale);
        EXPECT_FALSE(scale_transition.scale_change_running) << scale;
        world.scale = scale;
        start_scale_change(10);
        EXPECT_FALSE(scale_transition.scale_change_running) << "from " << scale;
        // Restores a usable scale, so the next value is tried as a destination from a good start.
        world.scale = 100;
    }
}

TEST_F(ScaleChange, TicksIssueTheScaleGeometricallyAndEndATickAfterTheProgressReachesOne) {
    global_settings.joystick.timer_interval = 250;
    world.scale = 2;
    // A ratio of 100 gives a little over 1 s, so progress after four 250 ms ticks stays just under
    // 1.
    start_scale_change(200);  // 1.0011 s: four ticks of a quarter second, then one more
    EXPECT_DOUBLE_EQ(scale_transition.current_scale, 2);
    std::vector<double> scales;
    int ticks = 0;
    // advance_transition keeps returning true up to and including the tick that ends the change,
    // which is why six ticks are counted.
    while (advance_transition()) {
        ++ticks;
        scales.push_back(world.scale);
    }
    EXPECT_EQ(ticks, 6);
    ASSERT_EQ(scales.size(), 6u);
    // The first tick's progress is 0.25 s over the duration, and the scale follows 2 ×
    // 100^progress, geometric between 2 and 200.
    const double p1 = 0.25 / scale_transition_duration(2, 200);
    EXPECT_NEAR(scales[0], 2 * std::pow(100, p1), 1e-6) << "a float progress";
    // Five ticks make 1.25 s, more than the duration, so the fifth tick clamps progress to 1 and
    // lands on 200.
    EXPECT_NEAR(scales[4], 200, 1e-9) << "the fifth tick clamps the progress to 1";
    EXPECT_EQ(scales[5], scales[4]) << "the ending tick issues nothing";
    // Five SetScale effects for six ticks: the sixth only ends the change.
    EXPECT_EQ(take_effects().size(), 5u) << "one SetScale per moving tick";
}

TEST_F(ScaleChange, GoToTargetChangesToTheTargetsViewingDistance) {
    mode_array[TARGET] = 3;
    // With target 3 in the mode array, the change heads for that target's viewing distance, stored
    // as a natural logarithm, hence the exp in the check.
    start_scale_transition();
    EXPECT_TRUE(scale_transition.scale_change_running);
    EXPECT_NEAR(std::exp(scale_transition.log_scale_to), 1003, 1e-9);
}

}  // namespace

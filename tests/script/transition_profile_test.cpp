/*
 * Checks the speed profile of a view transition. make_transition_profile fits an acceleration ramp
 * and a deceleration ramp into a duration, shrinking them when they overlap. transition_progress
 * turns a time into a fraction from 0 to 1.
 */
#include "script/transition_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(TransitionProfile, RampsShrinkToFitAndTheProgressFollowsThem) {
    const struct {
        double a, d, duration, t, progress;
    } cases[] = {
        {1, 1, 1, 0.5, 0.5},  // ramps of 0.5 s each, peak speed 2
        {1, 1, 4, 1, 1.0 / 6}, {1, 1, 4, 2, 0.5},    {1, 1, 4, 3, 5.0 / 6},
        {1, 1, 4, 4, 1},       {0, 0, 2, 0.5, 0.25},  // no ramps: linear
        {1, 1, 4, -1, 0},      {1, 1, 4, 9, 1},
    };
    // With ramps a and d over duration T, the peak speed v satisfies v × (T − (a + d) / 2) = 1.
    // For 1, 1, 4 that gives v = 1/3, so the covered area is 1/6 at t = 1 and 1/2 at t = 2. For 1,
    // 1, 1 the ramps shrink to 0.5 each and v = 2.
    for (const auto& c : cases)
        EXPECT_NEAR(transition_progress(make_transition_profile(c.a, c.d, c.duration), c.t), c.progress,
                    1e-12)
            << c.a << " " << c.d << " " << c.duration << " at " << c.t;
    const transition_profile short_one = make_transition_profile(1, 1, 1);
    EXPECT_DOUBLE_EQ(short_one.acceleration, 0.5);
    EXPECT_DOUBLE_EQ(short_one.deceleration, 0.5);
    EXPECT_DOUBLE_EQ(short_one.peak_speed, 2);
    EXPECT_DOUBLE_EQ(make_transition_profile(1, 1, 4).peak_speed, 1.0 / 3);
}

// Times from a script may be negative or not numbers; the view must still arrive.
TEST(TransitionProfile, BadTimesGiveAProgressFromZeroToOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[][3] = {{nan, 1, 4}, {-2, 1, 4}, {1, nan, 4}, {1, 1, nan}, {1, 1, 0}, {1, 1, -3}};
    for (const auto& c : cases) {
        const transition_profile p = make_transition_profile(c[0], c[1], c[2]);
        double previous = 0;
        for (double t = 0; t <= 4; t += 0.25) {
            const double g = transition_progress(p, t);
            ASSERT_TRUE(std::isfinite(g)) << c[0] << " " << c[1] << " " << c[2];
            EXPECT_GE(g, previous);
            EXPECT_LE(g, 1);
            previous = g;
        }
        EXPECT_EQ(transition_progress(p, 4), 1);
    }
}

}  // namespace

/*
 * Tests the current-time state. set_current_jd applies a time at once, while set_pending_jd queues
 * one that update_positions_if_time_changed applies in the frame loop. time_change_calls is
 * swapped for counting stubs so each path's refreshes can be seen, and the seam_guard restores the
 * services after every test. SetUp registers a satellite rotation and runs one update so that
 * counting starts at zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "core/body_orientation.h"
#include "core/body_rotation_table.h"
#include "core/current_time.h"
#include "core/seam.h"
#include "core/time_span.h"
#include "core/time_step.h"

namespace {

struct service_calls {
    int positions = 0;
    int curves = 0;
    int samples = 0;
    bool last_forced = false;
    double last_jd = 0;
};

// The stubs capture nothing, so they record into this file-level counter.
service_calls calls;

class CurrentTime : public testing::Test {
  protected:
    seam_guard<time_change_services> services{time_change_calls};

    void SetUp() override {
        calls = {};
        time_change_calls.move_bodies = [](double jd, bool forced) {
            ++calls.positions;
            calls.last_forced = forced;
            calls.last_jd = jd;
        };
        time_change_calls.refresh_orbit_curves = [](double) { ++calls.curves; };
        time_change_calls.refresh_orbit_samples = [] { ++calls.samples; };
        time_change_calls.follow_view_target = [] {};
        moon = append_body_rotation(ROTATION_SATELLITE, 0, "SAT_E_MOON");
        // Absorbs anything left pending by an earlier test before the counters are cleared.
        update_positions_if_time_changed();
        calls = {};
    }
    matrix3<double> moon_body() const { return get_rotation_matrix(moon, true); }
    int moon = -1;
};

// Positions are recomputed on every call; the rotation models only after 0.01 s.
TEST_F(CurrentTime, SetCurrentJdRefreshesRotationsUnderTheHundredthRule) {
    const double jd = 2444444.125;
    set_current_jd(jd);
    EXPECT_EQ(current_jd(), jd);
    EXPECT_EQ(moon_body(), satellite_orientation(0, jd).body);
    // 0.005 s is under the 0.01 s threshold, so the rotation keeps jd's matrix. Positions and
    // curves still refresh, and the call counts as forced.
    set_current_jd(jd + 0.005 / 86400);
    EXPECT_EQ(moon_body(), satellite_orientation(0, jd).body);
    EXPECT_EQ(calls.positions, 2);
    EXPECT_EQ(calls.curves, 2);
    EXPECT_TRUE(calls.last_forced);
    // 0.02 s passes the threshold, so the rotation follows.
    set_current_jd(jd + 0.02 / 86400);
    EXPECT_EQ(moon_body(), satellite_orientation(0, jd + 0.02 / 86400).body);
}

TEST_F(CurrentTime, PendingRequestsBuildOnEachOtherUntilTheFrameAppliesThem) {
    set_current_jd(2451545.0);
    calls = {};
    // Each request advances from current_jd, which already shows the pending value, so the two
    // steps add to 2 / 1.0027379 days.
    set_pending_jd(advance_jd(current_jd(), 1, TIMESTEP_1_SIDEREAL_DAY));
    set_pending_jd(advance_jd(current_jd(), 1, TIMESTEP_1_SIDEREAL_DAY));
    EXPECT_TRUE(time_change_pending());
    EXPECT_DOUBLE_EQ(current_jd(), 2451545.0 + 2 / 1.0027379);
    EXPECT_EQ(calls.positions, 0);

    // Applying a pending time is not forced; it refreshes samples but not curves.
    EXPECT_TRUE(update_positions_if_time_changed());
    EXPECT_FALSE(time_change_pending());
    EXPECT_EQ(calls.positions, 1);
    EXPECT_FALSE(calls.last_forced);
    // A frame's change resamples the rings and leaves the minor-body curves, which do not move.
    EXPECT_EQ(calls.samples, 1);
    EXPECT_EQ(calls.curves, 0);
    EXPECT_DOUBLE_EQ(calls.last_jd, 2451545.0 + 2 / 1.0027379);
    EXPECT_EQ(moon_body(), satellite_orientation(0, calls.last_jd).body);
    EXPECT_FALSE(update_positions_if_time_changed());
    EXPECT_EQ(calls.positions, 1);
}

TEST_F(CurrentTime, OutsideTimesAreClamped) {
    // Clamping happens at request time, so current_jd shows the limit before any update.
    set_pending_jd(1e300);
    EXPECT_EQ(current_jd(), JD_SUPPORTED_MAX);
    update_positions_if_time_changed();
    set_current_jd(-1e300);
    EXPECT_EQ(current_jd(), JD_SUPPORTED_MIN);
}

// A NaN or an infinity from a command or a peer is refused: time, request and zone stay as they were.
TEST_F(CurrentTime, NonFiniteTimesAndZonesLeaveTheStateAsItWas) {
    set_current_jd(2451545.25);
    set_time_zone(2);
    calls = {};
    for (double bad : {double(NAN), HUGE_VAL, -HUGE_VAL}) {
        set_current_jd(bad);
        set_pending_jd(bad);
        set_time_zone(bad);
        EXPECT_EQ(current_jd(), 2451545.25) << bad;
        EXPECT_FALSE(time_change_pending()) << bad;
        EXPECT_EQ(time_zone(), 2) << bad;
        // A finite date plus a bad value gives a non-finite request, which is also refused.
        set_pending_jd(advance_jd(current_jd(), 1, TIMESTEP_1DAY) + bad);
        EXPECT_FALSE(time_change_pending()) << bad;
    }
    EXPECT_EQ(calls.positions, 0);
    EXPECT_EQ(calls.curves, 0);

    set_pending_jd(2451600.5);
    // A refused value does not cancel the valid request before it.
    set_pending_jd(NAN);
    EXPECT_TRUE(update_positions_if_time_changed());
    EXPECT_EQ(current_jd(), 2451600.5);
    // Resets the zone so later tests start from zero.
    set_time_zone(0);
}

// Command threads request while the frame applies: every request is seen whole, none after the last.
TEST_F(CurrentTime, RequestsFromOtherThreadsAreSafe) {
    set_current_jd(2451545.0);
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int w = 0; w < 3; ++w)
        writers.emplace_back([&stop, w] {
            // Writer w requests dates in [2451545 + w, 2451546 + w), so any applied value lies in
            // [2451545, 2451548).
            for (int i = 0; !stop; ++i) set_pending_jd(2451545.0 + w + (i % 1000) * 1e-3);
        });
    for (int frame = 0; frame < 2000; ++frame) {
        update_positions_if_time_changed();
        const double jd = current_jd();
        ASSERT_GE(jd, 2451545.0);
        ASSERT_LT(jd, 2451548.0);
    }
    stop = true;
    for (std::thread& t : writers) t.join();
    // Once the writers have stopped, the last request must be the one applied.
    set_pending_jd(2450000.5);
    update_positions_if_time_changed();
    EXPECT_EQ(calls.last_jd, 2450000.5);
    EXPECT_FALSE(time_change_pending());
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/task_queue.h"
#include "platform/timer.h"

namespace {

using namespace std::chrono_literals;

TEST(Clocks, MillisecondAndTenthMicrosecondClocksAgree) {
    const uint32_t ms0 = tick_count_ms();
    const int64_t t0 = clock_100ns();
    sleep_ms(30);
    const uint32_t ms = tick_count_ms() - ms0;
    const int64_t ticks = clock_100ns() - t0;
    EXPECT_GE(ms, 30u);
    EXPECT_GE(ticks, 300'000);
    EXPECT_NEAR(double(ms), double(ticks) / 10'000.0, 2.0);
}

// Ticks are due on a fixed grid, so a run of n periods gives at most n ticks; the lower bound only
// guards against a timer that stalls, since a loaded machine delays threads.
TEST(PeriodicTimer, TicksAboutAsOftenAsAskedAndStopsCleanly) {
    periodic_timer timer;
    std::atomic<int> ticks{0};
    std::atomic<bool> off_main{true};
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(timer.start(10, [&] {
        ++ticks;
        if (is_main_thread()) off_main = false;
    }));
    EXPECT_TRUE(timer.active());
    EXPECT_FALSE(timer.done());
    std::this_thread::sleep_for(400ms);
    timer.stop();
    const double elapsed_periods =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 10;
    EXPECT_LE(ticks, int(elapsed_periods) + 1);
    EXPECT_GE(ticks, 10);
    EXPECT_TRUE(off_main);
    EXPECT_TRUE(timer.done());
    EXPECT_FALSE(timer.active());
    const int after_stop = ticks;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(ticks, after_stop);
}

TEST(PeriodicTimer, RefusesBadStartsAndRestarts) {
    periodic_timer timer;
    EXPECT_FALSE(timer.start(0, [] {}));
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.start(1, [&] { ++ticks; }));
    EXPECT_FALSE(timer.start(1, [] {}));
    timer.stop();
    timer.stop();
    EXPECT_TRUE(timer.done());
    ASSERT_TRUE(timer.start(1, [&] { ++ticks; }));
    EXPECT_FALSE(timer.done());
    while (ticks < 3) std::this_thread::sleep_for(1ms);
}

// A long period does not hold up stopping.
TEST(PeriodicTimer, StopDoesNotWaitForTheNextTick) {
    periodic_timer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.start(10'000, [&] { ++ticks; }));
    timer.stop();
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(timer.done());
}

// A tick that waits for the main thread while the main thread stops the timer.
TEST(PeriodicTimer, StoppingFromTheMainThreadServesWaitingTicks) {
    periodic_timer timer;
    std::atomic<int> served{0};
    std::atomic<bool> ticking{false};
    ASSERT_TRUE(timer.start(1, [&] {
        ticking = true;
        run_on_main_thread([&] { ++served; });
    }));
    while (!ticking) std::this_thread::sleep_for(1ms);
    timer.stop();
    EXPECT_TRUE(timer.done());
    EXPECT_GE(served, 1);
}

TEST(PeriodicTimer, ATickMayStopItsOwnTimer) {
    periodic_timer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.start(1, [&] {
        if (++ticks == 2) timer.stop();
    }));
    while (ticks < 2) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks, 2);
    timer.stop();
    EXPECT_TRUE(timer.done());
}

void wait_for(const std::atomic<int>& ticks, int at_least) {
    while (ticks < at_least) std::this_thread::sleep_for(1ms);
}

void wait_until_resting(const periodic_timer& timer) {
    while (!timer.resting()) std::this_thread::sleep_for(1ms);
}

// A tick with nothing to do lets the timer rest; a wake brings the next tick at once, which may rest
// again.
TEST(RestingTimer, RestsUntilWokenAndTicksAtOnceWhenWoken) {
    periodic_timer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.start(1, [&] {
        ++ticks;
        timer.rest();
    }));
    wait_for(ticks, 1);
    wait_until_resting(timer);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(ticks, 1);
    for (int wake = 2; wake <= 4; ++wake) {
        wake_resting_timers();
        wait_for(ticks, wake);
        wait_until_resting(timer);
        EXPECT_EQ(ticks, wake);
    }
    timer.stop();
    EXPECT_TRUE(timer.done());
}

// Input that arrives while the tick runs must not be left for a tick that never comes.
TEST(RestingTimer, AWakeDuringTheTickCancelsItsRest) {
    periodic_timer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.start(1, [&] {
        if (++ticks == 1) timer.wake();
        timer.rest();
    }));
    wait_for(ticks, 2);
    wait_until_resting(timer);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks, 2);
    timer.stop();
}

// The timer's own tick runs commands that wake every resting timer; it must not keep itself awake.
TEST(RestingTimer, ItsOwnTickDoesNotWakeIt) {
    periodic_timer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.start(1, [&] {
        ++ticks;
        timer.rest();
        wake_resting_timers();
    }));
    wait_for(ticks, 1);
    wait_until_resting(timer);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(ticks, 1);
    timer.stop();
}

TEST(RestingTimer, ARestWithALimitEndsByItself) {
    periodic_timer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.start(1, [&] {
        if (++ticks < 3) timer.rest(5);
    }));
    wait_for(ticks, 10);
    timer.stop();
}

// Stopping does not wait for a wake that never comes, and a restart ticks normally.
TEST(RestingTimer, StopsWhileRestingAndRestartsTicking) {
    periodic_timer timer;
    std::atomic<int> ticks{0};
    ASSERT_TRUE(timer.start(1, [&] {
        ++ticks;
        timer.rest();
    }));
    wait_until_resting(timer);
    timer.stop();
    EXPECT_TRUE(timer.done());
    EXPECT_FALSE(timer.resting());
    ticks = 0;
    ASSERT_TRUE(timer.start(1, [&] { ++ticks; }));
    wait_for(ticks, 5);
    timer.stop();
}

TEST(OneShotTimer, FiresOnceAfterItsDelay) {
    one_shot_timer timer;
    std::atomic<int> calls{0};
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point fired_at;
    timer.start(30, [&] {
        fired_at = std::chrono::steady_clock::now();
        ++calls;
    });
    while (!timer.fired()) std::this_thread::sleep_for(1ms);
    timer.cancel();
    EXPECT_EQ(calls, 1);
    EXPECT_GE(fired_at - start, 30ms);
}

TEST(OneShotTimer, CancelledBeforeItsTimeNeverFires) {
    std::atomic<int> calls{0};
    {
        one_shot_timer timer;
        timer.start(10'000, [&] { ++calls; });
        timer.cancel();
        EXPECT_FALSE(timer.fired());
        timer.start(10'000, [&] { ++calls; });
    }
    EXPECT_EQ(calls, 0);
}

}  // namespace

#pragma once
// Clocks and timer threads on the steady clock, in place of the multimedia timers.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Milliseconds of the steady clock in 32 bits: it wraps like the Windows clock, so take differences
// in uint32_t.
uint32_t tick_count_ms();
// The steady clock in 100-nanosecond ticks.
int64_t clock_100ns();
void sleep_ms(unsigned milliseconds);

// Calls its tick on a thread of its own every period. Ticks are due at start + k periods, so lateness
// does not accumulate; ticks missed while one ran long are dropped, not caught up. A tick with nothing
// left to do may let the timer rest: no tick then until wake() (or the rest's limit), and the next
// tick comes at once, on a new grid.
class periodic_timer {
  public:
    periodic_timer() = default;
    periodic_timer(const periodic_timer&) = delete;
    periodic_timer& operator=(const periodic_timer&) = delete;
    ~periodic_timer() { stop(); }

    // False when it already runs or the period is 0.
    bool start(unsigned period_ms, std::function<void()> tick);
    // Ends the thread and joins it, then sets done(). On the main thread it keeps running the
    // main-thread tasks while it waits, so a tick waiting on the main thread cannot deadlock it.
    // Called from a tick it only ends the ticking; a later stop() or the destructor joins.
    void stop();
    bool active() const { return thread_.joinable(); }
    // From a tick: after it, rest until woken, or at most `at_most_ms` when that is above 0. A wake
    // that came while the tick ran cancels the rest.
    void rest(unsigned at_most_ms = 0);
    // Any thread: ends a rest, or cancels the rest that the running tick asks for.
    void wake();
    bool resting() const { return resting_flag_.load(); }
    // Set by stop() once the thread has ended; cleared by start().
    bool done() const { return done_.load(); }

  private:
    void run(unsigned period_ms);
    // True when stopping.
    bool wait_for_tick(std::unique_lock<std::mutex>& guard, std::chrono::steady_clock::time_point& due);

    std::function<void()> tick_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool rest_asked_ = false;
    unsigned rest_limit_ms_ = 0;
    bool resting_ = false;
    bool woken_ = false;
    std::atomic<bool> resting_flag_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> done_{false};
};

// Wakes every periodic timer that rests or is about to (input arrived, a command changed the state a
// tick reads). Any thread; a timer's own tick does not wake it.
void wake_resting_timers();

// Calls its callback once, after a delay, on a thread of its own.
class one_shot_timer {
  public:
    one_shot_timer() = default;
    one_shot_timer(const one_shot_timer&) = delete;
    one_shot_timer& operator=(const one_shot_timer&) = delete;
    ~one_shot_timer() { cancel(); }

    // Cancels a pending call first.
    void start(unsigned delay_ms, std::function<void()> callback);
    // The callback does not run unless it has started already; either way the thread is joined.
    void cancel();
    bool fired() const { return fired_.load(); }

  private:
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool cancelled_ = false;
    std::atomic<bool> fired_{false};
};

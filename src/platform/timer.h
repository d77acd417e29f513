#pragma once
// Clocks and timer threads on the steady clock, in place of the multimedia timers.
#include <atomic>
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
// does not accumulate; ticks missed while one ran long are dropped, not caught up.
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
    // Set by stop() once the thread has ended; cleared by start().
    bool done() const { return done_.load(); }

  private:
    void run(unsigned period_ms);

    std::function<void()> tick_;
    std::thread thread_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<bool> finished_{false};
    std::atomic<bool> done_{false};
};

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

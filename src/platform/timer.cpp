/*
 * Runs each periodic_timer's tick on a thread of its own. That thread sleeps on a condition
 * variable until the next due time, or, while resting, until woken or the rest's limit passes;
 * stop sets a flag under the lock, wakes the thread and joins it. A registry of running timers
 * lets wake_resting_timers reach them all, and a thread-local pointer marks a timer's own thread
 * so that a tick neither wakes nor joins its own timer. one_shot_timer waits once, on its own
 * thread, for the delay or a cancel.
 */
#include "platform/timer.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/task_queue.h"

using steady = std::chrono::steady_clock;

uint32_t tick_count_ms() {
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(steady::now().time_since_epoch()).count());
}

int64_t clock_100ns() {
    using ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<ticks>(steady::now().time_since_epoch()).count();
}

void sleep_ms(unsigned milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {

// The timer whose tick runs on this thread.
thread_local const periodic_timer* ticking_timer = nullptr;

// The running timers, for wake_resting_timers; a timer leaves before its thread is joined.
struct timer_registry {
    std::mutex lock;
    std::vector<periodic_timer*> timers;
};

timer_registry& running_timers() {
    static timer_registry* registry = new timer_registry;
    return *registry;
}

void forget_timer(periodic_timer* timer) {
    std::lock_guard guard(running_timers().lock);
    std::erase(running_timers().timers, timer);
}

}  // namespace

void wake_resting_timers() {
    std::lock_guard guard(running_timers().lock);
    for (periodic_timer* timer : running_timers().timers)
        if (timer != ticking_timer) timer->wake();
}

bool periodic_timer::start(unsigned period_ms, std::function<void()> tick) {
    if (active() || period_ms == 0) return false;
    tick_ = std::move(tick);
    stopping_ = false;
    rest_asked_ = resting_ = woken_ = false;
    resting_flag_ = false;
    finished_ = false;
    done_ = false;
    thread_ = std::thread([this, period_ms] { run(period_ms); });
    // Registered only after the thread exists; stop removes the timer before joining, so a wake
    // never reaches a joined timer.
    std::lock_guard guard(running_timers().lock);
    running_timers().timers.push_back(this);
    return true;
}

void periodic_timer::rest(unsigned at_most_ms) {
    std::lock_guard guard(lock_);
    rest_asked_ = true;
    rest_limit_ms_ = at_most_ms;
}

void periodic_timer::wake() {
    {
        std::lock_guard guard(lock_);
        woken_ = true;
    }
    wake_.notify_all();
}

bool periodic_timer::wait_for_tick(std::unique_lock<std::mutex>& guard, steady::time_point& due) {
    // Not resting: waits until due. The predicate is true only when stopping, so a timeout or a
    // spurious wake returns false and the tick runs.
    if (!resting_) return wake_.wait_until(guard, due, [this] { return stopping_; });
    const auto woken = [this] { return stopping_ || woken_; };
    if (rest_limit_ms_ == 0)
        wake_.wait(guard, woken);
    else
        wake_.wait_until(guard, steady::now() + std::chrono::milliseconds(rest_limit_ms_), woken);
    if (stopping_) return true;
    resting_ = false;
    resting_flag_ = false;
    due = steady::now();  // the tick after a rest comes at once
    return false;
}

void periodic_timer::run(unsigned period_ms) {
    ticking_timer = this;
    const auto period = std::chrono::milliseconds(period_ms);
    auto due = steady::now() + period;
    std::unique_lock guard(lock_);
    while (!wait_for_tick(guard, due)) {
        woken_ = false;
        rest_asked_ = false;
        guard.unlock();
        tick_();
        guard.lock();
        // A wake during the tick cancels the requested rest; otherwise the loop goes straight back
        // into wait_for_tick with resting set and skips advancing due.
        if (rest_asked_ && !woken_) {
            resting_ = true;
            resting_flag_ = true;
            continue;
        }
        const auto now = steady::now();
        // Advances past now on the original grid: with a period of 10 ms, a tick due at 110 that
        // ends at 127 makes the next due 130, dropping the one due at 120.
        do due += period;
        while (due <= now);
    }
    resting_flag_ = false;
    finished_ = true;
}

void periodic_timer::stop() {
    if (ticking_timer == this) {  // a tick stopping its own timer: the thread ends when it returns
        std::lock_guard guard(lock_);
        stopping_ = true;
        return;
    }
    if (!active()) return;
    forget_timer(this);
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (is_main_thread())
        while (!finished_) {
            run_main_thread_tasks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    thread_.join();
    done_ = true;
}

void one_shot_timer::start(unsigned delay_ms, std::function<void()> callback) {
    cancel();
    cancelled_ = false;
    fired_ = false;
    thread_ = std::thread([this, delay_ms, callback = std::move(callback)] {
        std::unique_lock guard(lock_);
        // wait_for with a predicate returns true only when cancelled, so a cancel during the delay
        // ends the thread without calling back.
        if (wake_.wait_for(guard, std::chrono::milliseconds(delay_ms), [this] { return cancelled_; })) return;
        guard.unlock();
        callback();
        fired_ = true;
    });
}

void one_shot_timer::cancel() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard guard(lock_);
        cancelled_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

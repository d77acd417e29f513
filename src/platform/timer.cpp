#include "platform/timer.h"

#include <chrono>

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

bool periodic_timer::start(unsigned period_ms, std::function<void()> tick) {
    if (active() || period_ms == 0) return false;
    tick_ = std::move(tick);
    stopping_ = false;
    finished_ = false;
    done_ = false;
    thread_ = std::thread([this, period_ms] { run(period_ms); });
    return true;
}

namespace {
// The timer whose tick runs on this thread.
thread_local const periodic_timer* ticking_timer = nullptr;
} // namespace

void periodic_timer::run(unsigned period_ms) {
    ticking_timer = this;
    const auto period = std::chrono::milliseconds(period_ms);
    auto due = steady::now() + period;
    std::unique_lock guard(lock_);
    while (!wake_.wait_until(guard, due, [this] { return stopping_; })) {
        guard.unlock();
        tick_();
        guard.lock();
        const auto now = steady::now();
        do due += period;
        while (due <= now);
    }
    finished_ = true;
}

void periodic_timer::stop() {
    if (ticking_timer == this) { // a tick stopping its own timer: the thread ends when it returns
        std::lock_guard guard(lock_);
        stopping_ = true;
        return;
    }
    if (!active()) return;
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

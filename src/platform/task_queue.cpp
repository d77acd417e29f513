/*
 * Keeps one locked queue of tasks that any thread appends to and that the main thread swaps out
 * and runs as a batch. Posting wakes the main thread so that a waiting loop drains the queue. The
 * main thread is the one that ran static initialisation, recorded once at load.
 */
#include "platform/task_queue.h"

#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "platform/main_thread_wake.h"

namespace {

const std::thread::id main_thread_id = std::this_thread::get_id();

struct task_queue {
    std::mutex lock;
    std::deque<std::function<void()>> tasks;
};

// Never destroyed: threads may still post while static destructors run at exit.
task_queue& queue() {
    static task_queue* q = new task_queue;
    return *q;
}

int tasks_running = 0;  // main thread only: nested when a task pumps messages

}  // namespace

bool is_main_thread() {
    return std::this_thread::get_id() == main_thread_id;
}

void post_main_thread_task(std::function<void()> task) {
    {
        std::lock_guard guard(queue().lock);
        queue().tasks.push_back(std::move(task));
    }
    wake_main_thread();
}

void run_or_post_on_main_thread(std::function<void()> task) {
    if (is_main_thread())
        task();
    else
        post_main_thread_task(std::move(task));
}

void run_on_main_thread(std::function<void()> task) {
    if (is_main_thread()) {
        task();
        return;
    }
    // Held in a shared_ptr because std::function needs a copyable callable and a packaged_task can
    // only be moved; the future carries the task's exception back to get().
    auto packaged = std::make_shared<std::packaged_task<void()>>(std::move(task));
    std::future<void> done = packaged->get_future();
    post_main_thread_task([packaged] { (*packaged)(); });
    done.get();
}

int run_main_thread_tasks() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard guard(queue().lock);
        // Swapping the queue out first lets a task post new tasks without deadlocking on the lock;
        // those wait for the next drain.
        batch.swap(queue().tasks);
    }
    ++tasks_running;
    for (std::function<void()>& task : batch) task();
    --tasks_running;
    return int(batch.size());
}

bool running_main_thread_task() {
    return tasks_running > 0;
}

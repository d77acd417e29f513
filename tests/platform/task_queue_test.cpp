/*
 * Tests the main-thread task queue: tasks posted from other threads wait until the main thread
 * drains them through peek_message or run_main_thread_tasks, then run there in posting order.
 * run_on_main_thread blocks its caller until the task ends and rethrows its exception there, so
 * the main thread must pump meanwhile. On the main thread itself, run_on_main_thread and
 * run_or_post_on_main_thread run the task at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/task_queue.h"

namespace {

// Runs the main thread's loop (the message pump drains the tasks) until done is set.
void pump_until(const std::atomic<bool>& done) {
    message m;
    while (!done) {
        // Repeats until no message is left; done is checked only between drains.
        while (peek_message(m)) {
        }
        std::this_thread::yield();
    }
}

TEST(MainThreadTasks, PostedTasksRunOnTheMainThreadInOrder) {
    ASSERT_TRUE(is_main_thread());
    std::vector<int> order;
    std::atomic<bool> all_on_main{true};
    std::thread poster([&] {
        EXPECT_FALSE(is_main_thread());
        for (int i = 0; i < 100; ++i)
            post_main_thread_task([&, i] {
                order.push_back(i);
                if (!is_main_thread()) all_on_main = false;
            });
    });
    // Joining first means all 100 tasks are queued before the single drain below.
    poster.join();
    message m;
    // One call runs all 100 tasks, as the size check requires.
    peek_message(m);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(all_on_main);
    // Returns the number of tasks run, so 0 shows the queue was left empty.
    EXPECT_EQ(run_main_thread_tasks(), 0);
}

TEST(MainThreadTasks, PosterWaitsForItsTask) {
    int value = 0;
    std::atomic<bool> finished{false};
    std::thread poster([&] {
        run_on_main_thread([&] { value = is_main_thread() ? 42 : -1; });
        EXPECT_EQ(value, 42);  // already set when the wait returns
        finished = true;
    });
    pump_until(finished);
    poster.join();
    EXPECT_EQ(value, 42);
}

TEST(MainThreadTasks, RunsAtOnceOnTheMainThread) {
    bool ran = false;
    // No pump runs here: on the main thread the task runs inline before the call returns.
    run_on_main_thread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(run_main_thread_tasks(), 0);
}

// Run at once on the main thread; from another thread queued, with the caller not waiting for it.
TEST(MainThreadTasks, RunOrPostRunsHereOrLeavesItQueued) {
    bool ran_here = false;
    run_or_post_on_main_thread([&] { ran_here = true; });
    EXPECT_TRUE(ran_here);
    EXPECT_EQ(run_main_thread_tasks(), 0);
    std::atomic<bool> ran_on_main{false};
    std::thread other([&] { run_or_post_on_main_thread([&] { ran_on_main = is_main_thread(); }); });
    other.join();  // returned without the main thread draining the queue
    EXPECT_FALSE(ran_on_main);
    // The queued task runs only now, and the count of tasks run is 1.
    EXPECT_EQ(run_main_thread_tasks(), 1);
    EXPECT_TRUE(ran_on_main);
}

TEST(MainThreadTasks, ExceptionReachesTheWaitingPoster) {
    std::atomic<bool> finished{false};
    bool caught = false;
    std::thread poster([&] {
        try {
            run_on_main_thread([] { throw std::runtime_error("no context"); });
        } catch (const std::runtime_error&) {
            caught = true;
        }
        finished = true;
    });
    // Without this pump the poster would block in run_on_main_thread and never set finished.
    pump_until(finished);
    poster.join();
    EXPECT_TRUE(caught);
}

TEST(MainThreadTasks, ManyWaitingPostersAllReturn) {
    constexpr int threads = 8, tasks_each = 50;
    std::atomic<int> ran{0}, finished_threads{0};
    std::atomic<bool> finished{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([&] {
            for (int i = 0; i < tasks_each; ++i) run_on_main_thread([&] { ++ran; });
            // The increment returns the new count, so only the last of the 8 threads sees 8 and
            // sets finished.
            if (++finished_threads == threads) finished = true;
        });
    // Serves all 8 x 50 = 400 blocking calls before finished turns true.
    pump_until(finished);
    for (std::thread& poster : posters) poster.join();
    EXPECT_EQ(ran, threads * tasks_each);
}

}  // namespace

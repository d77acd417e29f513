/*
 * Tests thread-pool work objects: one is created with a callback and its context, submitted for n
 * calls, waited on until those calls end, then closed. The slices context hands each call the next
 * index by fetch-add, so expect_each_once can tell that exactly count calls ran, each index once,
 * none on the main thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/task_queue.h"
#include "platform/thread_pool.h"

namespace {

// The submitters' pattern: each call takes the next slice with an atomic fetch-add.
struct slices {
    // Each counter is set to 0 in the loop, not by the array new.
    explicit slices(int n) : hits(new std::atomic<int>[n]), count(n) {
        for (int i = 0; i < n; ++i) hits[i] = 0;
    }

    std::atomic<int> next{0};
    std::unique_ptr<std::atomic<int>[]> hits;
    int count;
    std::atomic<bool> on_main{false};

    static void run(void* context) {
        auto* s = static_cast<slices*>(context);
        const int slice = s->next.fetch_add(1);
        // Calls past count still advance next, which expect_each_once then sees as next > count.
        if (slice < s->count) ++s->hits[slice];
        if (is_main_thread()) s->on_main = true;
    }

    void expect_each_once() const {
        EXPECT_EQ(next, count);
        for (int i = 0; i < count; ++i) EXPECT_EQ(hits[i], 1) << "slice " << i;
        EXPECT_FALSE(on_main);
    }
};

TEST(ThreadPool, RunsEverySliceOnce) {
    EXPECT_GE(thread_pool_size(), 1);
    for (int count : {1, 7, 128, 1000}) {
        slices s(count);
        thread_pool_work* work = create_thread_pool_work(&slices::run, &s);
        submit_thread_pool_work(work, count);
        wait_thread_pool_work(work);
        s.expect_each_once();
        close_thread_pool_work(work);
    }
}

// A work object is reused for every pass, one by one submissions included.
TEST(ThreadPool, WorkObjectIsReusedAcrossPasses) {
    slices s(64);
    thread_pool_work* work = create_thread_pool_work(&slices::run, &s);
    for (int pass = 0; pass < 2; ++pass) {
        // Each submit without a count adds one call; 2 passes of 32 make the 64 slices.
        for (int i = 0; i < 32; ++i) submit_thread_pool_work(work);
        wait_thread_pool_work(work);
    }
    s.expect_each_once();
    close_thread_pool_work(work);
}

TEST(ThreadPool, TwoWorksFromTwoThreadsDoNotMix) {
    // Separate contexts: a call run with the wrong one would push that context's next past its
    // count, e.g. sky's past 300.
    slices sky(300), galaxy(500);
    thread_pool_work* sky_work = create_thread_pool_work(&slices::run, &sky);
    thread_pool_work* galaxy_work = create_thread_pool_work(&slices::run, &galaxy);
    std::thread other([&] {
        submit_thread_pool_work(galaxy_work, 500);
        wait_thread_pool_work(galaxy_work);
    });
    submit_thread_pool_work(sky_work, 300);
    wait_thread_pool_work(sky_work);
    other.join();
    sky.expect_each_once();
    galaxy.expect_each_once();
    close_thread_pool_work(sky_work);
    close_thread_pool_work(galaxy_work);
}

TEST(ThreadPool, NothingSubmittedMeansNothingToWaitFor) {
    slices s(1);
    thread_pool_work* work = create_thread_pool_work(&slices::run, &s);
    // Zero and negative counts submit nothing, so the wait returns with next still 0; closing null
    // is allowed too.
    submit_thread_pool_work(work, 0);
    submit_thread_pool_work(work, -3);
    wait_thread_pool_work(work);
    EXPECT_EQ(s.next, 0);
    close_thread_pool_work(work);
    close_thread_pool_work(nullptr);
}

}  // namespace

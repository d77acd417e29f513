/*
 * Checks the thread message queue. drain takes every waiting message through peek_message. Posts
 * from many threads keep each thread's order, and a quit request arrives after the messages
 * already posted. wait_message returns when another thread posts, hands over a task or asks to
 * quit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/task_queue.h"

// Messages without a window (thread messages): the queue's order and the quit request. Window
// messages and paints are tested with a real window under tests/platform/gl.
namespace {

// Empties the queue; tests call it first so that leftovers from earlier tests are not counted.
std::vector<message> drain() {
    std::vector<message> taken;
    message m;
    while (peek_message(m)) taken.push_back(m);
    return taken;
}

message user_message(uintptr_t wparam, intptr_t lparam = 0) {
    message m;
    m.kind = message_kind::user;
    m.wparam = wparam;
    m.lparam = lparam;
    return m;
}

TEST(MessageQueue, EmptyQueueGivesNothing) {
    drain();
    message m;
    EXPECT_FALSE(peek_message(m));
}

TEST(MessageQueue, QuitComesAfterPostedMessagesAndOnce) {
    drain();
    // Quit is requested before the two posts yet arrives last, carrying its code 3 in wparam.
    post_quit_message(3);
    post_message(user_message(1));
    post_message(user_message(2));
    const std::vector<message> taken = drain();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].wparam, 1u);
    EXPECT_EQ(taken[1].wparam, 2u);
    EXPECT_EQ(taken[2].kind, message_kind::quit);
    EXPECT_EQ(taken[2].wparam, 3u);
    EXPECT_EQ(taken[2].window, nullptr);
}

TEST(MessageQueue, PostsFromManyThreadsKeepEachThreadsOrder) {
    drain();
    constexpr int threads = 4, per_thread = 2000;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([t] {
            for (int i = 0; i < per_thread; ++i) post_message(user_message(uintptr_t(t), i));
        });
    for (std::thread& poster : posters) poster.join();
    const std::vector<message> taken = drain();
    ASSERT_EQ(taken.size(), size_t(threads * per_thread));
    // wparam names the thread and lparam counts its posts, so each thread's messages must come as
    // 0, 1, 2 and on, however the threads interleave.
    std::vector<intptr_t> next(threads, 0);
    for (const message& m : taken) EXPECT_EQ(m.lparam, next[m.wparam]++);
}

TEST(MessageQueue, MessagesForNoWindowAreDispatchedToNobody) {
    EXPECT_EQ(dispatch_message(user_message(7)), 0);
    std::atomic<bool> finished{false};
    intptr_t result = -1;
    std::thread sender([&] {
        result = send_message(user_message(8));
        finished = true;
    });
    while (!finished) drain();
    sender.join();
    EXPECT_EQ(result, 0);
}

// The loop's wait ends for whatever another thread hands the main thread; with no limit, a wake
// that were lost would hang the test.
TEST(MessageWait, EndsForPostsTasksAndQuitFromOtherThreads) {
    drain();
    const std::function<void()> handings[] = {
        [] { post_message(user_message(7)); },
        [] { post_main_thread_task([] {}); },
        [] { post_quit_message(0); },
    };
    for (const std::function<void()>& hand : handings) {
        wait_message(0);  // wakes left by earlier posts
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            hand();
        });
        // This wait has no limit; only the other thread's hand-off, 20 ms later, can end it.
        wait_message(-1);
        other.join();
        drain();
    }
}

TEST(MessageWait, AWakeBeforeTheWaitIsNotLost) {
    drain();
    std::thread([] { post_message(user_message(8)); }).join();
    // The message was posted and the poster joined before this wait began, so the wait must return
    // at once.
    wait_message(-1);
    EXPECT_EQ(drain().size(), 1u);
}

}  // namespace

#include "net/network_flags.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/task_queue.h"

namespace {

// The wait runs what other threads hand the main thread (a received archive is applied there), and
// ends with the ready message or with a stop.
TEST(NetworkFlags, TheWaitForReadyRunsMainThreadTasksAndEndsOnReadyOrStop) {
    clear_network_ready();
    clear_network_stop();
    std::atomic<bool> task_ran{false};
    std::thread listener([&] {
        run_on_main_thread([&] { task_ran = true; });
        set_network_ready();
    });
    EXPECT_TRUE(wait_until_network_ready());
    listener.join();
    EXPECT_TRUE(task_ran);

    clear_network_ready();
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        request_network_stop();
    });
    EXPECT_FALSE(wait_until_network_ready());
    closer.join();
    clear_network_stop();
}

}  // namespace

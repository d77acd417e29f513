/*
 * Checks that a wait on the network-ready flag ends once another thread sets the flag, with the
 * flag cleared before and after.
 */
#include "app/network_state.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(NetworkState, WaitingEndsWhenAnotherThreadSignalsReady) {
    clear_network_ready();
    EXPECT_FALSE(network_ready());
    std::thread listener([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        set_network_ready();
    });
    wait_until_network_ready();
    EXPECT_TRUE(network_ready());
    listener.join();
    clear_network_ready();
}

}  // namespace

#include "net/network_flags.h"

#include <atomic>

#include "platform/display_connection.h"
#include "platform/main_thread_wake.h"
#include "platform/task_queue.h"
#include "platform/timer.h"

namespace {

// Set by the listener thread on the ready message, or by the controller; the main thread clears it; atomic.
std::atomic<bool> ready{false};
// Written by the listener thread while an archive arrives, read by the main loop; atomic.
std::atomic<bool> receiving{false};
// Set by the session's end on any thread, polled by the network threads; atomic.
std::atomic<bool> stop{false};

}  // namespace

bool network_ready() {
    return ready;
}
void set_network_ready() {
    ready = true;
}
void clear_network_ready() {
    ready = false;
}

bool receiving_archive() {
    return receiving;
}
void set_receiving_archive(bool value) {
    receiving = value;
    // The frame held back while the archive came in is drawn now.
    if (!value) wake_main_thread();
}

bool network_stop_requested() {
    return stop;
}
void request_network_stop() {
    stop = true;
}
void clear_network_stop() {
    stop = false;
}

bool wait_until_network_ready() {
    while (!ready && !stop) {
        if (is_main_thread()) {
            run_main_thread_tasks();
            notice_lost_display();
        }
        sleep_ms(10);
    }
    return ready;
}

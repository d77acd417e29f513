#include "net/network_flags.h"

#include <atomic>
#include <csignal>

#include "platform/main_thread_wake.h"
#include "platform/task_queue.h"
#include "platform/timer.h"

namespace {

// Set by the listener thread on the ready message, or by the controller; the main thread clears it; atomic.
std::atomic<bool> ready{false};
// Written by the listener thread while an archive arrives, read by the main loop; atomic.
std::atomic<bool> receiving{false};
// Set by the signal handler or the main thread's session end, polled by the network threads; atomic.
std::atomic<bool> stop{false};
struct sigaction previous_term {};
struct sigaction previous_int {};

void chain(const struct sigaction& previous, int signal) {
    if (previous.sa_flags & SA_SIGINFO) return;
    if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN && previous.sa_handler)
        previous.sa_handler(signal);
}

void on_stop_signal(int signal) {
    stop = true;
    chain(signal == SIGTERM ? previous_term : previous_int, signal);
}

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

void install_network_stop_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, &previous_term);
    sigaction(SIGINT, &action, &previous_int);
}

void restore_network_stop_signals() {
    sigaction(SIGTERM, &previous_term, nullptr);
    sigaction(SIGINT, &previous_int, nullptr);
}

bool wait_until_network_ready() {
    while (!ready && !stop) {
        if (is_main_thread()) run_main_thread_tasks();
        sleep_ms(10);
    }
    return ready;
}

/*
 * Runs the watch on its own thread. Each pass waits up to POLL_MS for any open connection to
 * become readable and passes each readable one to read_from_display_machine. At most every
 * RECONNECT_SECONDS it then tries every lost line again. A connection that holds is watched for
 * REFUSAL_MS; one the machine closes at once is closed here, and the rest go to
 * hand_over_connection. Either stop_watch or network_stop_requested ends the loop, checked before
 * each pass and before each line.
 */
#include "net/display_watch.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "net/display_connections.h"
#include "net/network_flags.h"
#include "platform/socket.h"
#include "platform/timer.h"

namespace {

std::thread watch_thread;
std::atomic<bool> stop_watch{false};

constexpr int POLL_MS = 100;
// A display machine that refuses a connection (too many waiting, or a host it does not allow) closes
// it at once: such a connection is let go here, not handed over for an opening that would fail.
constexpr int REFUSAL_MS = 300;

bool stopping() {
    return stop_watch || network_stop_requested();
}

void watch_open_connections() {
    const std::vector<std::pair<size_t, socket_handle>> open = open_display_sockets();
    // With no open connection there is nothing to wait on, so the sleep keeps the loop from
    // spinning.
    if (open.empty()) {
        sleep_ms(POLL_MS);
        return;
    }
    std::vector<socket_handle> sockets;
    for (const auto& [i, socket] : open) sockets.push_back(socket);
    const std::unique_ptr<bool[]> readable(new bool[sockets.size()]);
    // When wait_readable reports false, nothing is read this pass.
    if (!wait_readable(sockets.data(), sockets.size(), readable.get(), POLL_MS)) return;
    for (size_t k = 0; k < open.size(); ++k)
        if (readable[k]) read_from_display_machine(open[k].first, open[k].second);
}

bool refused_at_once(socket_handle socket) {
    bool readable = false;
    // Silence for REFUSAL_MS means the connection holds. A readable socket whose one-byte read
    // returns a negative count counts as refused; any other result keeps it.
    if (!wait_readable(&socket, 1, &readable, REFUSAL_MS) || !readable) return false;
    uint8_t byte;
    return receive_available(socket, &byte, 1) < 0;
}

void connect_lost_machines() {
    for (size_t i : lost_display_machines()) {
        if (stopping()) return;
        std::string failure;
        const socket_handle socket = connect_display_line(i, failure);
        if (socket == invalid_socket) continue;
        if (refused_at_once(socket)) {
            close_socket(socket);
            continue;
        }
        hand_over_connection(i, socket);
    }
}

void watch() {
    auto next_try = std::chrono::steady_clock::now();
    while (!stopping()) {
        watch_open_connections();
        // next_try starts at now, so the first pass tries lost machines at once. Later tries come
        // at least RECONNECT_SECONDS apart, with open connections watched in between.
        if (std::chrono::steady_clock::now() < next_try) continue;
        next_try = std::chrono::steady_clock::now() + std::chrono::seconds(RECONNECT_SECONDS);
        connect_lost_machines();
    }
}

}  // namespace

void start_display_watch() {
    if (watch_thread.joinable()) return;
    stop_watch = false;
    watch_thread = std::thread(watch);
}

void stop_display_watch() {
    stop_watch = true;
    // Called from the watch thread itself, it only sets the flag, since a thread cannot join
    // itself.
    if (watch_thread.joinable() && watch_thread.get_id() != std::this_thread::get_id()) watch_thread.join();
}

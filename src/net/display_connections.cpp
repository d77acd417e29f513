#include "net/display_connections.h"

#include <chrono>
#include <cstdio>

#include "formats/send_queue.h"
#include "formats/server_list.h"
#include "net/network_flags.h"
#include "net/sync_listener.h"
#include "platform/timer.h"

namespace {

std::vector<socket_handle> display_sockets;

void drop_machine(size_t i) {
    std::fprintf(stderr, "Display machine %zu (%s:%d) did not take a message: it is dropped\n", i,
                 server_list[i].host.c_str(), server_list[i].port);
    close_socket(display_sockets[i]);
    display_sockets[i] = invalid_socket;
}

bool send_to_display_machine(size_t i, const std::vector<uint8_t>& payload) {
    if (display_sockets[i] == invalid_socket) return false;
    if (send_message(display_sockets[i], payload.data(), payload.size())) return true;
    drop_machine(i);
    return false;
}

using steady = std::chrono::steady_clock;

// A display machine closes a connection that stays silent, or has not sent its whole opening, for
// too long: while the controller waits for the others, the connections it holds hear their index
// again every second, and one that ends is made again.
constexpr auto KEEP_ALIVE_PERIOD = std::chrono::seconds(1);
// What is left of the opening (the program's load and the state) gets at least half the limit.
constexpr auto FRESH_CONNECTION = std::chrono::seconds(OPENING_SECONDS / 2);

struct connect_progress {
    std::vector<bool> connected;
    std::vector<steady::time_point> since;
    steady::time_point last_keep_alive;
};

void forget_connection(connect_progress& progress, size_t i) {
    const std::lock_guard lock(socket_lock());
    close_socket(display_sockets[i]);
    display_sockets[i] = invalid_socket;
    progress.connected[i] = false;
}

void keep_connections_alive(connect_progress& progress) {
    if (steady::now() - progress.last_keep_alive < KEEP_ALIVE_PERIOD) return;
    progress.last_keep_alive = steady::now();
    for (size_t i = 0; i < progress.connected.size(); ++i) {
        if (!progress.connected[i]) continue;
        const std::vector<uint8_t> index = indexed_value_payload(INDEXED_VALUE_MACHINE_INDEX, int32_t(i));
        const std::lock_guard lock(socket_lock());
        if (!send_message(display_sockets[i], index.data(), index.size())) forget_connection(progress, i);
    }
}

// False when a connection was made again for being too old.
bool all_fresh(connect_progress& progress) {
    bool fresh = true;
    for (size_t i = 0; i < progress.connected.size(); ++i)
        if (steady::now() - progress.since[i] > FRESH_CONNECTION) {
            forget_connection(progress, i);
            fresh = false;
        }
    return fresh;
}

// One pass over the machines not yet connected; true when all are.
bool connect_pass(connect_progress& progress) {
    std::vector<bool>& connected = progress.connected;
    bool all = true;
    for (size_t i = 0; i < connected.size(); ++i) {
        if (connected[i]) continue;
        const socket_handle s = connect_socket(server_list[i].host, server_list[i].port);
        if (s == invalid_socket) {
            all = false;
            continue;
        }
        set_no_delay(s);
        set_send_timeout(s, DISPLAY_SEND_TIMEOUT_MS);
        const std::lock_guard lock(socket_lock());
        display_sockets[i] = s;
        connected[i] = true;
        progress.since[i] = steady::now();
        send_to_display_machine(i, indexed_value_payload(INDEXED_VALUE_MACHINE_INDEX, int32_t(i)));
    }
    return all;
}

}  // namespace

std::recursive_mutex& socket_lock() {
    static std::recursive_mutex lock;
    return lock;
}

bool connect_to_display_machines() {
    {
        const std::lock_guard lock(socket_lock());
        close_display_connections();
        display_sockets.assign(size_t(server_count), invalid_socket);
    }
    connect_progress progress;
    progress.connected.assign(size_t(server_count), false);
    progress.since.assign(size_t(server_count), steady::now());
    progress.last_keep_alive = steady::now();
    while (!connect_pass(progress) || !all_fresh(progress)) {
        if (network_stop_requested()) {
            const std::lock_guard lock(socket_lock());
            close_display_connections();
            return false;
        }
        sleep_ms(100);
        keep_connections_alive(progress);
    }
    return true;
}

bool broadcast_payload(const std::vector<uint8_t>& payload) {
    const std::lock_guard lock(socket_lock());
    bool all = true;
    for (size_t i = 0; i < display_sockets.size(); ++i) all = send_to_display_machine(i, payload) && all;
    return all;
}

bool broadcast_control_message(control_value value) {
    return broadcast_payload(control_payload(value));
}

void close_display_connections() {
    const std::lock_guard lock(socket_lock());
    for (socket_handle& s : display_sockets) {
        close_socket(s);
        s = invalid_socket;
    }
}

int open_display_connection_count() {
    const std::lock_guard lock(socket_lock());
    int count = 0;
    for (socket_handle s : display_sockets) count += s != invalid_socket;
    return count;
}

socket_handle display_socket(int i) {
    const std::lock_guard lock(socket_lock());
    return i >= 0 && size_t(i) < display_sockets.size() ? display_sockets[size_t(i)] : invalid_socket;
}

void flush_send_queue() {
    const std::vector<uint8_t> bytes = take_send_queue();
    if (bytes.empty()) return;
    const std::lock_guard lock(socket_lock());
    for_each_archive_payload(bytes, [](const std::vector<uint8_t>& payload) { broadcast_payload(payload); });
}

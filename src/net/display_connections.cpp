#include "net/display_connections.h"

#include <cstdio>

#include "formats/send_queue.h"
#include "formats/server_list.h"
#include "net/network_flags.h"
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

// One pass over the machines not yet connected; true when all are.
bool connect_pass(std::vector<bool>& connected) {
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
    std::vector<bool> connected(size_t(server_count), false);
    while (!connect_pass(connected)) {
        if (network_stop_requested()) {
            const std::lock_guard lock(socket_lock());
            close_display_connections();
            return false;
        }
        sleep_ms(100);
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

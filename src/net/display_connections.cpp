/*
 * Keeps one connection per server-list line and moves each through the display_link states.
 * connect_to_display_machines connects them all at start. A failed send or read makes a machine
 * lost, a socket handed back for it makes it joining, and send_opening makes it open again. Reads
 * gather bytes in each machine's inbox and act only on the taken-over message. The machines vector
 * is guarded by the recursive socket_lock, so functions holding it may call each other.
 * connecting_all and exit_sent make readers, reconnect lists and hand-overs stand aside during
 * start-up or after exit.
 */
#include "net/display_connections.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>

#include "formats/little_endian.h"
#include "formats/printable_text.h"
#include "formats/send_queue.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "net/network_flags.h"
#include "net/sync_listener.h"
#include "platform/timer.h"

namespace {

struct display_machine {
    socket_handle socket = invalid_socket;
    // A fresh entry starts open before any socket exists; connect_pass then sets the outcome.
    display_link link = display_link::open;
    std::optional<ipv4_address> reaches;  // where its host was last looked up to, loopback as one
    bool was_open = false;                // it had the show before: it comes back rather than joins
    std::vector<uint8_t> inbox;           // the start of a message not yet whole
};

// Indexed like server_list: entry i is line i.
std::vector<display_machine> machines;
std::atomic<bool> connecting_all{false};
// The machines were told to exit: each closes its connection, which loses nothing.
std::atomic<bool> exit_sent{false};

void print_machine(size_t i, const char* what) {
    std::fprintf(stderr, "Display machine %zu (%s:%d) %s\n", i,
                 printable_text(server_list[i].host, SERVER_HOST_MAX).c_str(), server_list[i].port, what);
}

// The inbox is cleared too, so half a message never joins the bytes of a later connection.
void close_machine(display_machine& machine, display_link link) {
    close_socket(machine.socket);
    machine.socket = invalid_socket;
    machine.inbox.clear();
    machine.link = link;
}

// Said once: a machine lost again before it is back gets no second line.
void lose_machine(size_t i, const char* reason) {
    // Nothing is printed once exit_sent is set; the link becomes lost either way.
    if (machines[i].link == display_link::open && !exit_sent)
        print_machine(i, (std::string("lost: ") + reason + "; connecting again every " +
                          std::to_string(RECONNECT_SECONDS) + " s")
                             .c_str());
    close_machine(machines[i], display_link::lost);
}

bool handle_display_inbox(size_t i);

// What machine i sent read and handled; false when that lost it or let it go.
bool read_machine(size_t i) {
    std::vector<uint8_t>& inbox = machines[i].inbox;
    const size_t before = inbox.size();
    // The inbox grows by a whole buffer for the read, then shrinks back to what came. Zero adds
    // nothing, and a negative count means the peer closed.
    inbox.resize(before + MESSAGE_BUFFER_SIZE);
    const long got = receive_available(machines[i].socket, inbox.data() + before, MESSAGE_BUFFER_SIZE);
    inbox.resize(before + size_t(got > 0 ? got : 0));
    // What came before a close is handled first: a taken-over message is followed by the close.
    if (!handle_display_inbox(i)) return false;
    if (got >= 0) return true;
    lose_machine(i, "it closed the connection");
    return false;
}

bool send_to_display_machine(size_t i, const std::vector<uint8_t>& payload) {
    if (machines[i].link != display_link::open || machines[i].socket == invalid_socket) return false;
    if (send_message(machines[i].socket, payload.data(), payload.size())) return true;
    // A machine taken over may have said so just before the send failed; that is read first.
    if (read_machine(i)) lose_machine(i, "it did not take a message");
    return false;
}

// The bytes after the tag name the new controller. taken_over is neither lost nor joining, so
// nothing here reconnects it.
void taken_over(size_t i, const uint8_t* by, size_t size) {
    std::fprintf(stderr, "Display machine %zu taken over by %s; it is left to that controller\n", i,
                 printable_text(std::string_view(reinterpret_cast<const char*>(by), size)).c_str());
    close_machine(machines[i], display_link::taken_over);
}

// Whole messages handled; false when the machine is let go.
bool handle_display_inbox(size_t i) {
    std::vector<uint8_t>& inbox = machines[i].inbox;
    size_t at = 0;
    while (inbox.size() - at >= 4) {
        // Each message is a 4-byte length followed by that many bytes: length 6 needs 10 bytes
        // from at. The length is read as signed 32 bits, so a set top bit turns negative and is
        // refused, like 0 or anything over MESSAGE_BUFFER_SIZE.
        const int64_t length = int32_t(get_u32(inbox.data() + at));
        if (length < 1 || length > int64_t(MESSAGE_BUFFER_SIZE)) {
            lose_machine(i, "it sent what is not a message");
            return false;
        }
        // A message not yet whole ends the loop; its bytes stay for the next read.
        if (inbox.size() - at - 4 < size_t(length)) break;
        const uint8_t* payload = inbox.data() + at + 4;
        if (payload[0] == MESSAGE_TAKEN_OVER) {
            taken_over(i, payload + 1, size_t(length) - 1);
            return false;
        }
        at += 4 + size_t(length);
    }
    inbox.erase(inbox.begin(), inbox.begin() + std::ptrdiff_t(at));
    return true;
}

using steady = std::chrono::steady_clock;

// A display machine closes a connection that stays silent for too long: while the controller waits
// for the others, the connections it holds hear their index again every second.
constexpr auto KEEP_ALIVE_PERIOD = std::chrono::seconds(1);
// The gap between start-up passes, and the longest single sleep, so a stop is seen within it.
constexpr auto PASS_PERIOD = std::chrono::milliseconds(100);
static_assert(START_WAIT_SECONDS < OPENING_SECONDS / 2, "a held connection would not finish its opening");

struct connect_progress {
    std::vector<bool> connected;
    std::vector<std::string> failure;  // why each line was not reached the last time
    steady::time_point last_keep_alive;
};

// Takes socket_lock itself; since the lock is recursive, callers that already hold it can call
// this.
void forget_connection(connect_progress& progress, size_t i) {
    const std::lock_guard lock(socket_lock());
    close_machine(machines[i], display_link::lost);
    progress.connected[i] = false;
}

bool send_index(size_t i) {
    const std::vector<uint8_t> index = indexed_value_payload(INDEXED_VALUE_MACHINE_INDEX, int32_t(i));
    return send_message(machines[i].socket, index.data(), index.size());
}

void keep_connections_alive(connect_progress& progress) {
    // At most one round of index messages per period, however often the waits call it.
    if (steady::now() - progress.last_keep_alive < KEEP_ALIVE_PERIOD) return;
    progress.last_keep_alive = steady::now();
    for (size_t i = 0; i < progress.connected.size(); ++i) {
        if (!progress.connected[i]) continue;
        const std::lock_guard lock(socket_lock());
        if (!send_index(i)) {
            forget_connection(progress, i);
            progress.failure[i] = "it closed the connection";
        }
    }
}

// Every loopback address reaches the listener of this machine.
ipv4_address as_reached(ipv4_address address) {
    // Every loopback address maps to one value, so lines naming different loopback addresses
    // compare equal.
    if (is_loopback(address)) address.address = 0x7F000001;
    return address;
}

// Line i takes `address` unless another line reaches it: then line i is left out, with one line.
bool claim_address(size_t i, const ipv4_address& address) {
    const std::lock_guard lock(socket_lock());
    const ipv4_address reached = as_reached(address);
    for (size_t j = 0; j < machines.size(); ++j) {
        // Skips itself, lines left out and lines that reach elsewhere. An empty reaches never
        // matches, so lines not yet looked up leave nobody out.
        if (j == i || machines[j].link == display_link::left_out || machines[j].reaches != reached) continue;
        close_machine(machines[i], display_link::left_out);
        print_machine(i, ("is left out: it reaches " + format_address(address) + ":" +
                          std::to_string(address.port) + ", as display machine " + std::to_string(j) + " (" +
                          printable_text(server_list[j].host, SERVER_HOST_MAX) + ":" +
                          std::to_string(server_list[j].port) +
                          ") does, and a second connection would take that machine over from the first")
                             .c_str());
        return false;
    }
    machines[i].reaches = reached;
    return true;
}

// One pass over the machines not yet connected; true when all are. A stop ends it early.
bool connect_pass(connect_progress& progress) {
    std::vector<bool>& connected = progress.connected;
    bool all = true;
    for (size_t i = 0; i < connected.size(); ++i) {
        if (connected[i] || display_link_of(int(i)) == display_link::left_out) continue;
        if (network_stop_requested()) return false;
        // Connecting runs without the lock, so a slow connect does not hold up senders. The call
        // may leave line i out through claim_address, which is checked once the lock is held.
        const socket_handle s = connect_display_line(i, progress.failure[i]);
        const std::lock_guard lock(socket_lock());
        if (machines[i].link == display_link::left_out) continue;
        machines[i].socket = s;
        machines[i].link = display_link::open;
        // Connected only when a socket opened and its index was sent; anything else closes it and
        // marks it lost for the next pass.
        connected[i] = s != invalid_socket && send_index(i);
        if (s != invalid_socket && !connected[i]) progress.failure[i] = "it closed the connection";
        if (!connected[i]) forget_connection(progress, i);
        // Left-out lines were skipped, so they never make all false.
        all = all && connected[i];
    }
    return all;
}

size_t connected_count(const connect_progress& progress) {
    return size_t(std::count(progress.connected.begin(), progress.connected.end(), true));
}

void report_unreached(const connect_progress& progress) {
    for (size_t i = 0; i < progress.connected.size(); ++i)
        if (!progress.connected[i] && display_link_of(int(i)) != display_link::left_out)
            print_machine(i, ("cannot be reached: " + progress.failure[i] + "; connecting again every " +
                              std::to_string(RECONNECT_SECONDS) + " s")
                                 .c_str());
    if (connected_count(progress) == 0)
        std::fprintf(stderr,
                     "No display machine of %s can be reached: the show waits for the first to accept\n",
                     printable_text(global_settings.network.servers_dat_file_name).c_str());
}

// Sleeps `period`, keeping the held connections alive; false when a stop came meanwhile.
bool wait_for_next_pass(connect_progress& progress, steady::duration period) {
    const steady::time_point end = steady::now() + period;
    for (;;) {
        if (network_stop_requested()) return false;
        keep_connections_alive(progress);
        const steady::duration left = end - steady::now();
        if (left <= steady::duration::zero()) return true;
        // Sleeps the smaller of what is left and PASS_PERIOD, rounded up so that a sub-millisecond
        // rest is not a zero sleep.
        sleep_ms(unsigned(
            std::chrono::ceil<std::chrono::milliseconds>(std::min<steady::duration>(left, PASS_PERIOD))
                .count()));
    }
}

bool connect_all() {
    connect_progress progress;
    progress.connected.assign(size_t(server_count), false);
    progress.failure.assign(size_t(server_count), "");
    progress.last_keep_alive = steady::now();
    const steady::time_point deadline = steady::now() + std::chrono::seconds(START_WAIT_SECONDS);
    bool reported = false;
    // Passes run until every line connects. Past the start wait, the unreached lines are reported
    // once, and the loop ends as soon as one is connected; while none is, it keeps trying every
    // RECONNECT_SECONDS. Only a stop returns false.
    while (!connect_pass(progress)) {
        if (network_stop_requested()) {
            close_display_connections();
            return false;
        }
        if (steady::now() >= deadline) {
            if (!reported) report_unreached(progress);
            reported = true;
            if (connected_count(progress) > 0) break;
        }
        // Past the wait, with none reached, a host name that is not known is not asked for ten times a
        // second.
        if (!wait_for_next_pass(progress, reported ? std::chrono::seconds(RECONNECT_SECONDS) : PASS_PERIOD)) {
            close_display_connections();
            return false;
        }
    }
    return true;
}

}  // namespace

std::recursive_mutex& socket_lock() {
    static std::recursive_mutex lock;
    return lock;
}

// Looks the host up once, claims the address, then connects to that same address; each failure
// leaves its reason in failure.
socket_handle connect_display_line(size_t i, std::string& failure) {
    ipv4_address address;
    if (!resolve_host_address(server_list[i].host, server_list[i].port, address, failure) ||
        !claim_address(i, address))
        return invalid_socket;
    // The address looked up is the one connected to: a second look-up could give another.
    const socket_handle s = connect_socket_within(format_address(address), address.port, CONNECT_MS, failure);
    if (s == invalid_socket) return s;
    set_no_delay(s);
    set_send_timeout(s, DISPLAY_SEND_TIMEOUT_MS);
    return s;
}

bool connect_to_display_machines() {
    // Set first, so readers and hand-overs stand aside for the whole start-up.
    connecting_all = true;
    exit_sent = false;
    {
        const std::lock_guard lock(socket_lock());
        close_display_connections();
        // Under the lock, old sockets are closed and every machine starts afresh, reaches and
        // inbox included.
        machines.assign(size_t(server_count), display_machine{});
    }
    const bool connected = connect_all();
    {
        const std::lock_guard lock(socket_lock());
        // was_open records which machines had the show at the end of start-up, so send_opening can
        // say back or joins.
        for (display_machine& machine : machines) machine.was_open = machine.link == display_link::open;
    }
    connecting_all = false;
    return connected;
}

bool broadcast_payload(const std::vector<uint8_t>& payload) {
    const std::lock_guard lock(socket_lock());
    bool all = true;
    // A machine away did not take it either.
    for (size_t i = 0; i < machines.size(); ++i) all = send_to_display_machine(i, payload) && all;
    return all;
}

bool broadcast_control_message(control_value value) {
    // Set before the send, so the closes the exit causes are neither reported as losses nor
    // reconnected.
    if (value == CONTROL_EXIT) exit_sent = true;
    return broadcast_payload(control_payload(value));
}

// Links are left as they are; only sockets and inboxes go.
void close_display_connections() {
    const std::lock_guard lock(socket_lock());
    for (display_machine& machine : machines) {
        close_socket(machine.socket);
        machine.socket = invalid_socket;
        machine.inbox.clear();
    }
}

int open_display_connection_count() {
    const std::lock_guard lock(socket_lock());
    int count = 0;
    // Counts every socket, joining ones included, whatever the link.
    for (const display_machine& machine : machines) count += machine.socket != invalid_socket;
    return count;
}

socket_handle display_socket(int i) {
    const std::lock_guard lock(socket_lock());
    return i >= 0 && size_t(i) < machines.size() ? machines[size_t(i)].socket : invalid_socket;
}

display_link display_link_of(int i) {
    const std::lock_guard lock(socket_lock());
    // An index out of range reads as lost.
    return i >= 0 && size_t(i) < machines.size() ? machines[size_t(i)].link : display_link::lost;
}

void flush_send_queue() {
    // The queue is taken without the lock, then sent under one hold, so its payloads reach each
    // machine in order with no other thread's send between them.
    const std::vector<uint8_t> bytes = take_send_queue();
    if (bytes.empty()) return;
    const std::lock_guard lock(socket_lock());
    for_each_archive_payload(bytes, [](const std::vector<uint8_t>& payload) { broadcast_payload(payload); });
}

bool connecting_all_display_machines() {
    return connecting_all;
}

std::vector<std::pair<size_t, socket_handle>> open_display_sockets() {
    const std::lock_guard lock(socket_lock());
    std::vector<std::pair<size_t, socket_handle>> open;
    for (size_t i = 0; i < machines.size(); ++i)
        if (machines[i].link == display_link::open && machines[i].socket != invalid_socket)
            open.emplace_back(i, machines[i].socket);
    return open;
}

void read_from_display_machine(size_t i, socket_handle socket) {
    const std::lock_guard lock(socket_lock());
    // The socket check drops a read for a socket that has been replaced since open_display_sockets
    // listed it.
    if (connecting_all || i >= machines.size() || machines[i].socket != socket ||
        machines[i].link != display_link::open)
        return;
    read_machine(i);
}

std::vector<size_t> lost_display_machines() {
    const std::lock_guard lock(socket_lock());
    std::vector<size_t> lost;
    // Empty during start-up or after exit, so nothing reconnects then.
    if (connecting_all || exit_sent) return lost;
    for (size_t i = 0; i < machines.size(); ++i)
        if (machines[i].link == display_link::lost) lost.push_back(i);
    return lost;
}

void hand_over_connection(size_t i, socket_handle socket) {
    const std::lock_guard lock(socket_lock());
    // The socket belongs to this code from here on: it is closed when the line is not lost.
    if (connecting_all || i >= machines.size() || machines[i].link != display_link::lost) {
        close_socket(socket);
        return;
    }
    machines[i].socket = socket;
    machines[i].link = display_link::joining;
}

std::vector<size_t> joining_display_machines() {
    const std::lock_guard lock(socket_lock());
    std::vector<size_t> joining;
    if (exit_sent) return joining;
    for (size_t i = 0; i < machines.size(); ++i)
        if (machines[i].link == display_link::joining) joining.push_back(i);
    return joining;
}

bool send_opening(size_t i, const std::vector<uint8_t>& archive_bytes) {
    const std::lock_guard lock(socket_lock());
    if (i >= machines.size() || machines[i].link != display_link::joining) return false;
    const socket_handle socket = machines[i].socket;
    // Index, then each archive payload, then READY; after the first failed send, the rest are
    // skipped.
    bool sent = send_index(i);
    for_each_archive_payload(archive_bytes, [&](const std::vector<uint8_t>& payload) {
        sent = sent && send_message(socket, payload.data(), payload.size());
    });
    const std::vector<uint8_t> ready = control_payload(CONTROL_READY);
    sent = sent && send_message(socket, ready.data(), ready.size());
    if (!sent) {
        // A failed opening makes the machine lost again, so a later hand-over can retry.
        close_machine(machines[i], display_link::lost);
        return false;
    }
    machines[i].link = display_link::open;
    print_machine(i, machines[i].was_open ? "is back: it was sent the program, tables and state"
                                          : "joins: it was sent the program, tables and state");
    machines[i].was_open = true;
    return true;
}

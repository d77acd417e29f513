#include "net/sync_listener.h"

#include <atomic>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>

#include "formats/command_ids.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "net/connection_log.h"
#include "net/network_flags.h"
#include "net/sync_peer.h"
#include "net/wire_protocol.h"
#include "script/command.h"

namespace {

// Written by the listener thread, shut down from the main thread at exit; atomic.
std::atomic<socket_handle> served_connection{invalid_socket};

constexpr int POLL_MS = 100;  // how often the stop request and the time limits are looked at

serve_result result_of(peer_step step) {
    return step == peer_step::exit      ? serve_result::exit
           : step == peer_step::stalled ? serve_result::stalled
                                        : serve_result::lost;
}

}  // namespace

serve_result serve_sync_connection(socket_handle connection, const std::function<void()>& announce,
                                   const sync_limits& limits, std::string* reason) {
    sync_peer peer = make_sync_peer(connection, "", sync_clock::now());
    for (;;) {
        bool readable = false;
        wait_readable(&connection, 1, &readable, POLL_MS);
        const sync_clock::time_point now = sync_clock::now();
        peer_result result = readable ? read_sync_peer(peer, now) : peer_result{};
        if (result.step == peer_step::opened) {
            promote_sync_peer(peer);
            if (announce) announce();
            result = handle_sync_inbox(peer, now);
        }
        if (result.step == peer_step::go_on) result = check_sync_deadlines(peer, limits, now);
        if (result.step == peer_step::go_on && network_stop_requested()) result.step = peer_step::exit;
        flush_passed_over(peer, now);
        if (result.step != peer_step::go_on) {
            drop_sync_archive(peer);
            if (reason) *reason = result.reason;
            return result_of(result.step);
        }
    }
}

bool allowed_peers::allows(const ipv4_address& peer) const {
    if (addresses.empty()) return is_loopback(peer);
    for (const ipv4_address& a : addresses)
        if (a.address == peer.address) return true;
    return false;
}

allowed_peers resolve_allowed_peers(const std::string& hosts) {
    allowed_peers peers;
    std::string spaced = hosts;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::istringstream words(spaced);
    std::string host;
    while (words >> host) {
        ipv4_address address;
        if (resolve_host_address(host, 0, address))
            peers.addresses.push_back(address);
        else
            std::fprintf(stderr, "[Network] ControllerHost: \"%s\" is not a known host\n",
                         printable_text(host).c_str());
    }
    return peers;
}

namespace {

struct listener_state {
    socket_handle listener = invalid_socket;
    allowed_peers allowed;
    sync_limits limits;
    std::vector<sync_peer> peers;
    std::set<uint32_t> told;  // hosts refused with the hint how to allow them
    connection_log log;
};

void end_peer(listener_state& state, sync_peer& peer, const std::string& reason) {
    drop_sync_archive(peer);
    close_socket(peer.socket);
    peer.socket = invalid_socket;
    log_connection_end(state.log, peer.from, "closed", reason);
    if (!peer.controller) return;
    served_connection = invalid_socket;
    set_controller_connected(false);
    // A frame shows the waiting text until the next controller comes.
    kvl_command_no_param(COMMAND_FRAME).exec();
}

int waiting_count(const listener_state& state) {
    int n = 0;
    for (const sync_peer& peer : state.peers) n += !peer.controller;
    return n;
}

void accept_peer(listener_state& state) {
    ipv4_address address;
    const socket_handle connection = accept_connection(state.listener, address);
    if (connection == invalid_socket) return;
    const std::string from = format_address(address) + ":" + std::to_string(address.port);
    if (!state.allowed.allows(address)) {
        close_socket(connection);
        // A controller retries every 100 ms: the way to allow it is told once.
        log_connection_end(
            state.log, from, "refused",
            state.told.insert(address.address).second
                ? "not an allowed host; name it in [Network] ControllerHost of the settings to allow it"
                : "not an allowed host");
        return;
    }
    if (waiting_count(state) >= MAX_WAITING_CONNECTIONS) {
        close_socket(connection);
        log_connection_end(state.log, from, "refused",
                           std::to_string(MAX_WAITING_CONNECTIONS) +
                               " connections are waiting to complete their opening");
        return;
    }
    set_no_delay(connection);
    state.peers.push_back(make_sync_peer(connection, from, sync_clock::now()));
}

// The replaced controller learns by whom, so that it stands aside rather than connect again. What it
// sent meanwhile is read away first (within bounds): a close that leaves bytes unread resets the
// connection, which could lose the message.
void tell_replaced(socket_handle socket, const std::string& by) {
    std::vector<uint8_t> unread(65536);
    for (int i = 0; i < 64 && receive_available(socket, unread.data(), unread.size()) > 0; ++i) {
    }
    const std::vector<uint8_t> payload = taken_over_payload(by);
    send_message(socket, payload.data(), payload.size());
}

// The connection whose opening is whole becomes the controller, in place of any before it.
void promote(listener_state& state, sync_peer& peer) {
    for (sync_peer& other : state.peers)
        if (other.controller && other.socket != invalid_socket) {
            tell_replaced(other.socket, peer.from);
            end_peer(state, other, "replaced by the controller from " + peer.from);
        }
    promote_sync_peer(peer);
    served_connection = peer.socket;
    std::fprintf(stderr, "Controller connected from %s\n", peer.from.c_str());
    set_controller_connected(true);
}

// Openings are kept whole in memory until their ready message: together they stay within one
// archive's limit, the largest let go first.
void bound_waiting_bytes(listener_state& state) {
    size_t total = 0;
    sync_peer* largest = nullptr;
    for (sync_peer& peer : state.peers) {
        if (peer.controller || peer.socket == invalid_socket) continue;
        total += peer.opening_bytes;
        if (!largest || peer.opening_bytes > largest->opening_bytes) largest = &peer;
    }
    if (largest && total > size_t(global_settings.network.max_archive_size))
        end_peer(state, *largest,
                 "the waiting openings together passed [Network] MaxArchiveSize; this one was the largest");
}

// True after the controller's exit message.
bool serve_peer(listener_state& state, sync_peer& peer, bool readable, sync_clock::time_point now) {
    peer_result result = readable ? read_sync_peer(peer, now) : peer_result{};
    if (result.step == peer_step::opened) {
        promote(state, peer);
        result = handle_sync_inbox(peer, now);
    }
    if (result.step == peer_step::go_on) result = check_sync_deadlines(peer, state.limits, now);
    flush_passed_over(peer, now);
    if (result.step != peer_step::go_on) end_peer(state, peer, result.reason);
    return result.step == peer_step::exit;
}

void close_all(listener_state& state, const std::string& reason) {
    for (sync_peer& peer : state.peers)
        if (peer.socket != invalid_socket) end_peer(state, peer, reason);
    state.peers.clear();
    flush_connection_log(state.log, sync_clock::now() + std::chrono::seconds(1));
}

// One wait for bytes on any connection, then each served; true when the listener is to end.
bool listen_pass(listener_state& state) {
    std::vector<socket_handle> sockets{state.listener};
    for (const sync_peer& peer : state.peers) sockets.push_back(peer.socket);
    const std::unique_ptr<bool[]> readable(new bool[sockets.size()]);
    wait_readable(sockets.data(), sockets.size(), readable.get(), POLL_MS);
    if (network_stop_requested()) return true;
    if (readable[0]) accept_peer(state);
    bool exit = false;
    // Peers accepted now are at the end and have nothing read yet.
    for (size_t i = 0; i + 1 < sockets.size() && !exit; ++i)
        exit = serve_peer(state, state.peers[i], readable[i + 1], sync_clock::now());
    bound_waiting_bytes(state);
    std::erase_if(state.peers, [](const sync_peer& peer) { return peer.socket == invalid_socket; });
    flush_connection_log(state.log);
    return exit;
}

}  // namespace

void network_listen_thread(socket_handle listener, allowed_peers peers, sync_limits limits) {
    listener_state state;
    state.listener = listener;
    state.allowed = std::move(peers);
    state.limits = limits;
    while (!listen_pass(state)) {
    }
    close_all(state, network_stop_requested() ? "the display machine is closing" : "the listener ended");
}

void shutdown_served_connection() {
    shutdown_socket(served_connection);
}

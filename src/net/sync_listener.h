#pragma once
// A display machine's side of the connection: the listener thread, and the handling of every message
// it receives. Received archives are decoded and run on the main thread, between frames, so that no
// frame sees a half-applied archive and a command that needs the main thread runs there at once.
//
// Connections are read side by side, so that no idle or silent peer can keep a controller waiting.
// A connection becomes the controller only with the whole opening a controller sends: its machine
// index, the archives of the program, the tables and the state, then the ready message. Until then
// what it sends is only kept (nothing is applied); silence, a slow opening, a message no controller
// sends, an impossible machine index and an archive that does not read through whole, record by
// record, close it. A later connection that completes its opening replaces the controller.
#include <functional>
#include <string>
#include <vector>

#include "platform/socket.h"

enum class serve_result { lost, stalled, exit };

// A message must be whole this long after its first byte.
constexpr int SYNC_MESSAGE_SECONDS = 3;
// Before its opening is whole, a connection may be silent this long; a controller keeps its waiting
// connections alive while it waits for others to accept.
constexpr int OPENING_SILENCE_SECONDS = 10;
// The whole opening within this long of the connection.
constexpr int OPENING_SECONDS = 60;
// Connections waiting to complete their opening; more are refused.
constexpr int MAX_WAITING_CONNECTIONS = 64;

struct sync_limits {
    int message_ms = SYNC_MESSAGE_SECONDS * 1000;
    int silence_ms = OPENING_SILENCE_SECONDS * 1000;
    int opening_ms = OPENING_SECONDS * 1000;
};

// One connection served until it ends: first its opening, then its messages as the controller's.
// "lost" for a close, an error, a length outside 1..65536, an archive or an opening above
// [Network] MaxArchiveSize (a partial archive is dropped and the receiving flag cleared) or an
// opening out of order or unreadable (above); "stalled" when a time limit above ran out; "exit"
// after the controller's exit message. `announce`, when given, runs once the opening is whole and
// applied; `reason`, when given, gets why the connection ended, as the listener logs it.
serve_result serve_sync_connection(socket_handle connection, const std::function<void()>& announce = {},
                                   const sync_limits& limits = {}, std::string* reason = nullptr);

// The peers a controller may connect from: the named hosts, else the loopback address only.
struct allowed_peers {
    std::vector<ipv4_address> addresses;  // empty: loopback only
    bool allows(const ipv4_address& peer) const;
};
// Host names that do not resolve are reported on stderr and left out.
allowed_peers resolve_allowed_peers(const std::string& hosts);

// Accepts and serves connections until the controller's exit message or until the listener is shut.
// A connection from a peer not allowed is closed before a byte is read. "Controller connected from"
// is written when a connection's opening is whole; every connection that is closed or refused gets
// a line with its address and the reason (connection_log.h).
void network_listen_thread(socket_handle listener, allowed_peers peers, sync_limits limits = {});
// Wakes the listener from a receive on the controller's connection (at shutdown).
void shutdown_served_connection();

#pragma once
// A display machine's side of the connection: the listener thread that serves one controller at a
// time, and the handling of every message it receives. Received archives are decoded and run on the
// main thread, between frames, so that no frame sees a half-applied archive and a command that needs
// the main thread runs there at once.
#include <functional>
#include <string>
#include <vector>

#include "platform/socket.h"

enum class serve_result { lost, stalled, exit };

// The display machine serves one connection at a time, so that a silent or dribbling peer cannot
// hold it: a connection has this long to send its first well-formed message (whole, of a known
// type), and every message this long from its first byte to its last.
constexpr int SYNC_MESSAGE_SECONDS = 3;

// Messages read and handled until the connection ends: "lost" for a close, an error, a length
// outside 1..65536 or an archive above the size limit (the partial archive is dropped and the
// receiving flag cleared), "stalled" when a time limit above ran out, "exit" after the exit message.
// `announce`, when given, runs once, before the first well-formed message is handled.
serve_result serve_sync_connection(socket_handle connection, const std::function<void()>& announce = {});

// The peers a controller may connect from: the named hosts, else the loopback address only.
struct allowed_peers {
    std::vector<ipv4_address> addresses;  // empty: loopback only
    bool allows(const ipv4_address& peer) const;
};
// Host names that do not resolve are reported on stderr and left out.
allowed_peers resolve_allowed_peers(const std::string& hosts);

// Accepts and serves controllers until an exit message or until the listener is shut. Each
// connection from a peer not allowed is closed before a byte is read, and the first from each address
// is reported on stderr; a connection is announced as a controller with its first well-formed
// message, and one that stalls is closed with one line.
void network_listen_thread(socket_handle listener, allowed_peers peers);
// Wakes the listener from a receive on the connection it serves (at shutdown).
void shutdown_served_connection();

#pragma once
// The controller's connections to its display machines, one per entry of the server list, and the
// sends to them. Every send holds the socket lock (inside the send-queue lock when both are held).
// A send that fails or times out closes that machine's socket with one line on stderr: the others
// are served on, and the dropped one gets nothing more.
#include <cstdint>
#include <mutex>
#include <vector>

#include "net/wire_protocol.h"

// Sends to a machine that accepts nothing give up after this long.
constexpr int DISPLAY_SEND_TIMEOUT_MS = 5000;

std::recursive_mutex& socket_lock();

// Every server-list entry tried in passes, 100 ms apart, until all accepted; each machine is sent its
// index (type 6, sub-type 0, its position in the server list) as soon as it accepts and again every
// second while others are awaited, since a display machine closes a connection that stays silent
// or takes too long over its opening. A connection that ends meanwhile, or that is old when the last
// one comes, is made again. False, with every socket closed, when a stop was requested first.
bool connect_to_display_machines();
// One payload to every open connection; true when every one took it whole.
bool broadcast_payload(const std::vector<uint8_t>& payload);
bool broadcast_control_message(control_value value);
void close_display_connections();
// Open connections, and the socket of machine i (invalid_socket when none), for tests and benchmarks.
int open_display_connection_count();
socket_handle display_socket(int i);

// Sends the queued records to every display machine and empties the queue.
void flush_send_queue();

#pragma once
// The controller's connections to its display machines, one per entry of the server list, and the
// sends to them. Every send holds the socket lock (inside the send-queue lock when both are held).
//
// After the start a machine is open (it takes every broadcast), lost, joining, taken over or left out.
// One not reached at the start is lost from the start. Each line's host is looked up before every
// try: a line that reaches the address and port that another line reached before it (every loopback
// address counting as one, since each reaches this machine) is left out with one line, for a second
// connection would take that machine over from the first. A send that fails or times out, and a connection
// the machine closes, lose it: one line says so, the others are served on, and the watch (display_watch.h)
// connects it again every RECONNECT_SECONDS. A connection made again is joining: it takes no broadcast until
// the main thread has sent it the whole opening (send_opening), and is then open again, with one line. A
// machine that tells it was taken over by another controller is let go for the rest of the run, with one
// line. Once the exit message has gone out, a machine that closes is let go without a line.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "net/wire_protocol.h"

// Sends to a machine that accepts nothing give up after this long.
constexpr int DISPLAY_SEND_TIMEOUT_MS = 5000;
// A lost machine is connected again this often.
constexpr int RECONNECT_SECONDS = 2;
// A machine that is off (no answer at all) is given up on after this long, at the start as in the
// watch: neither waits long for one, nor does the exit, which waits for the watch.
constexpr int CONNECT_MS = 500;
// The start waits this long for every machine of the server list.
constexpr int START_WAIT_SECONDS = 10;

// left_out: the line reaches the address and port of another line, which has that machine.
enum class display_link { open, lost, joining, taken_over, left_out };

std::recursive_mutex& socket_lock();

// Every server-list entry tried in passes, 100 ms apart, until all accepted or START_WAIT_SECONDS
// have gone by; each machine is sent its index (type 6, sub-type 0, its position in the server list)
// as soon as it accepts and again every second while others are awaited, since a display machine
// closes a connection that stays silent. Past the wait, each entry not reached gets one line (host,
// port and why) and is lost, for the watch to connect again; with none reached, every entry is tried
// again every RECONNECT_SECONDS until one accepts, since a show for no display machine is no show.
// False, with every socket closed, when a stop was requested first.
bool connect_to_display_machines();
// One payload to every open connection; true when every machine of the list took it whole.
bool broadcast_payload(const std::vector<uint8_t>& payload);
bool broadcast_control_message(control_value value);
void close_display_connections();
// Open connections, and the socket of machine i (invalid_socket when none), for tests and benchmarks.
int open_display_connection_count();
socket_handle display_socket(int i);
display_link display_link_of(int i);

// Sends the queued records to every display machine and empties the queue.
void flush_send_queue();

// Line i looked up and connected within CONNECT_MS, as the start and the watch try it; invalid_socket
// with why in `failure`, or when the line is now left out (said once).
socket_handle connect_display_line(size_t i, std::string& failure);

// For the watch. True while connect_to_display_machines runs: the watch leaves every machine alone.
bool connecting_all_display_machines();
// The open machines and their sockets.
std::vector<std::pair<size_t, socket_handle>> open_display_sockets();
// What machine i sent on `socket` read, when that is still its socket: a close loses the machine, a
// taken-over message lets it go, anything else is ignored.
void read_from_display_machine(size_t i, socket_handle socket);
std::vector<size_t> lost_display_machines();
// A connection made to lost machine i: the machine is joining (the socket is closed when the machine
// is no longer lost).
void hand_over_connection(size_t i, socket_handle socket);

// For the main thread: the joining machines, and the whole opening sent to one of them, its index
// first and the ready message last (the archive's bytes between). True when it took it all and is
// open again; otherwise it is lost once more.
std::vector<size_t> joining_display_machines();
bool send_opening(size_t i, const std::vector<uint8_t>& archive_bytes);

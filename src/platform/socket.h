#pragma once
// TCP over IPv4 for the network synchronisation: look-up, connect, listen, accept, whole sends and
// exact receives. Sends never raise SIGPIPE; a peer that vanished is a failed send.
#include <cstddef>
#include <cstdint>
#include <string>

using socket_handle = int;
inline constexpr socket_handle invalid_socket = -1;

// An IPv4 address in host byte order.
struct ipv4_address {
    uint32_t address = 0;
    uint16_t port = 0;
    bool operator==(const ipv4_address&) const = default;
};

// A dotted address as it stands, else the first IPv4 address of the host name; false when neither.
bool resolve_host_address(const std::string& host, int port, ipv4_address& out);
// The same, saying why when it fails (the port out of range, the host name not known).
bool resolve_host_address(const std::string& host, int port, ipv4_address& out, std::string& failure);
bool is_loopback(const ipv4_address& address);
std::string format_address(const ipv4_address& address);

// Connected, or invalid_socket (and nothing left open) on any failure.
socket_handle connect_socket(const std::string& host, int port);
// The same, giving up after `milliseconds` when the host does not answer (a blocking connect may
// wait minutes for a host that is off).
socket_handle connect_socket_within(const std::string& host, int port, int milliseconds);
// The same, saying why when it fails: the host name not known, the system's reason (the connection
// refused, the host unreachable) or no answer in time.
socket_handle connect_socket_within(const std::string& host, int port, int milliseconds,
                                    std::string& failure);
// Bound to every local address with SO_REUSEADDR and listening; port 0 takes a free port.
// invalid_socket on any failure.
socket_handle create_listen_socket(int port);
// The local port of a bound socket; 0 when unknown.
int socket_port(socket_handle socket);
// Blocks until a connection arrives; invalid_socket when accept fails or the listener was shut.
socket_handle accept_connection(socket_handle listener, ipv4_address& peer);

void set_no_delay(socket_handle socket);
// A send that cannot hand over its bytes within this time fails.
void set_send_timeout(socket_handle socket, int milliseconds);
// Every byte, looping over partial sends; false on an error or a time-out.
bool send_all(socket_handle socket, const void* data, size_t size);
// Exactly `size` bytes; false on an error or when the peer closed first.
bool receive_exactly(socket_handle socket, void* data, size_t size);
enum class receive_status { done, closed, timed_out };
// Exactly `size` bytes within `milliseconds` for all of them; `closed` also for an error.
receive_status receive_exactly_within(socket_handle socket, void* data, size_t size, int milliseconds);
// Waits up to `milliseconds` until one of the `count` sockets has something to read (bytes, a close,
// an error or, for a listener, a connection); readable[i] says which. False on an error or when none
// became readable in time.
bool wait_readable(const socket_handle* sockets, size_t count, bool* readable, int milliseconds);
// The bytes waiting now, up to `size`, without waiting for more: their number, 0 when none are
// waiting, -1 when the peer closed or on an error.
long receive_available(socket_handle socket, void* data, size_t size);
// Wakes a thread blocked in accept or a receive on the socket; the handle stays to be closed.
void shutdown_socket(socket_handle socket);
void close_socket(socket_handle socket);

/*
 * Wraps POSIX IPv4 TCP sockets in small calls: name resolution into an ipv4_address kept in host
 * byte order, blocking and time-limited connects, a listener with its port, and send and receive
 * loops that retry on interruption. to_sockaddr converts to network order at each system call, and
 * resolved and accepted addresses are converted back, so callers compare and format plain numbers.
 * Failures come back as invalid_socket, false or a receive_status, with a text only where an
 * overload takes a failure string.
 */
#include "platform/socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

sockaddr_in to_sockaddr(const ipv4_address& a) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_addr.s_addr = htonl(a.address);
    s.sin_port = htons(a.port);
    return s;
}

bool valid_port(int port) {
    return port >= 0 && port <= 65535;
}

}  // namespace

// Same as the overload below, with the failure text dropped.
bool resolve_host_address(const std::string& host, int port, ipv4_address& out) {
    std::string failure;
    return resolve_host_address(host, port, out, failure);
}

bool resolve_host_address(const std::string& host, int port, ipv4_address& out, std::string& failure) {
    if (!valid_port(port)) {
        failure = "port " + std::to_string(port) + " is not one from 0 to 65535";
        return false;
    }
    if (host.empty()) {
        failure = "no host name";
        return false;
    }
    in_addr dotted{};
    if (inet_pton(AF_INET, host.c_str(), &dotted) == 1) {
        out = {ntohl(dotted.s_addr), uint16_t(port)};
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (result != 0 || !found) {
        failure = std::string("the host name is not known (") +
                  (result != 0 ? gai_strerror(result) : "no IPv4 address") + ")";
        return false;
    }
    // Only the first IPv4 result is used; it is copied out before freeaddrinfo releases the list.
    const auto* s = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    out = {ntohl(s->sin_addr.s_addr), uint16_t(port)};
    freeaddrinfo(found);
    return true;
}

bool is_loopback(const ipv4_address& address) {
    return (address.address >> 24) == 127;
}

std::string format_address(const ipv4_address& address) {
    char text[INET_ADDRSTRLEN] = {};
    const in_addr a{htonl(address.address)};
    inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

// Waits in connect for as long as the system takes; connect_socket_within sets a limit.
socket_handle connect_socket(const std::string& host, int port) {
    ipv4_address address;
    if (!resolve_host_address(host, port, address)) return invalid_socket;
    const socket_handle s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return invalid_socket;
    const sockaddr_in target = to_sockaddr(address);
    if (::connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) {
        ::close(s);
        return invalid_socket;
    }
    return s;
}

socket_handle connect_socket_within(const std::string& host, int port, int milliseconds) {
    std::string failure;
    return connect_socket_within(host, port, milliseconds, failure);
}

socket_handle connect_socket_within(const std::string& host, int port, int milliseconds,
                                    std::string& failure) {
    ipv4_address address;
    if (!resolve_host_address(host, port, address, failure)) return invalid_socket;
    const socket_handle s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        failure = std::strerror(errno);
        return invalid_socket;
    }
    const sockaddr_in target = to_sockaddr(address);
    // A non-blocking connect usually gives EINPROGRESS. The result is then read from SO_ERROR once
    // the socket becomes writable.
    int error = ::connect(s, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0 ? 0 : errno;
    if (error == EINPROGRESS) {
        pollfd p{s, POLLOUT, 0};
        socklen_t size = sizeof error;
        const int ready = ::poll(&p, 1, milliseconds);
        // On a timeout, error stays EINPROGRESS, so the check below closes the socket and keeps
        // this message rather than a strerror text.
        if (ready == 0)
            failure = "no answer within " + std::to_string(milliseconds) + " ms";
        else if (ready < 0 || ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            error = errno;
    }
    if (error != 0) {
        if (error != EINPROGRESS) failure = std::strerror(error);
        ::close(s);
        return invalid_socket;
    }
    ::fcntl(s, F_SETFL, ::fcntl(s, F_GETFL) & ~O_NONBLOCK);
    return s;
}

socket_handle create_listen_socket(int port) {
    if (!valid_port(port)) return invalid_socket;
    const socket_handle s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return invalid_socket;
    const int on = 1;
    // Port 0 lets the system pick a free port, which socket_port reports. SO_REUSEADDR allows a
    // rebind while old connections on the port linger.
    const sockaddr_in any = to_sockaddr({INADDR_ANY, uint16_t(port)});
    if (setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0 || ::listen(s, SOMAXCONN) != 0) {
        ::close(s);
        return invalid_socket;
    }
    return s;
}

int socket_port(socket_handle socket) {
    sockaddr_in s{};
    socklen_t size = sizeof s;
    // Returns 0 when getsockname fails.
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&s), &size) != 0) return 0;
    return ntohs(s.sin_port);
}

socket_handle accept_connection(socket_handle listener, ipv4_address& peer) {
    sockaddr_in s{};
    socklen_t size = sizeof s;
    socket_handle accepted;
    do {
        accepted = ::accept4(listener, reinterpret_cast<sockaddr*>(&s), &size, SOCK_CLOEXEC);
    } while (accepted < 0 && errno == EINTR);
    if (accepted < 0) return invalid_socket;
    peer = {ntohl(s.sin_addr.s_addr), ntohs(s.sin_port)};
    return accepted;
}

void set_no_delay(socket_handle socket) {
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void set_send_timeout(socket_handle socket, int milliseconds) {
    // 2500 ms becomes 2 s and 500000 us. A send that blocks longer than this fails, and send_all
    // reports it as false.
    const timeval t{milliseconds / 1000, (milliseconds % 1000) * 1000};
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
}

bool send_all(socket_handle socket, const void* data, size_t size) {
    if (socket == invalid_socket) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE. Partial sends continue from where they stopped, and a send of 0 bytes counts as
        // failure.
        const ssize_t sent = ::send(socket, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        size -= size_t(sent);
    }
    return true;
}

bool receive_exactly(socket_handle socket, void* data, size_t size) {
    if (socket == invalid_socket) return false;
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = ::recv(socket, bytes, size, 0);
        if (got < 0 && errno == EINTR) continue;
        // A result of 0 means the peer closed the connection before size bytes came; bytes already
        // read stay in data.
        if (got <= 0) return false;
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

receive_status receive_exactly_within(socket_handle socket, void* data, size_t size, int milliseconds) {
    if (socket == invalid_socket) return receive_status::closed;
    using clock = std::chrono::steady_clock;
    // One deadline covers the whole read: with 1000 ms given and 300 ms spent, the next poll waits
    // 700. On timed_out, data may hold part of the bytes.
    const clock::time_point deadline = clock::now() + std::chrono::milliseconds(milliseconds);
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) return receive_status::timed_out;
        pollfd readable{socket, POLLIN, 0};
        const int ready = ::poll(&readable, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return receive_status::closed;
        if (ready == 0) return receive_status::timed_out;
        const ssize_t got = ::recv(socket, bytes, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return receive_status::closed;
        bytes += got;
        size -= size_t(got);
    }
    return receive_status::done;
}

bool wait_readable(const socket_handle* sockets, size_t count, bool* readable, int milliseconds) {
    std::vector<pollfd> polled(count);
    for (size_t i = 0; i < count; ++i) polled[i] = {sockets[i], POLLIN, 0};
    int ready;
    do {
        ready = ::poll(polled.data(), nfds_t(count), milliseconds);
    } while (ready < 0 && errno == EINTR);
    // Any revents counts, error and hang-up included, so a closed socket reads as readable and the
    // following receive reports the close. On a timeout or a poll error every entry is false.
    for (size_t i = 0; i < count; ++i) readable[i] = ready > 0 && polled[i].revents != 0;
    return ready > 0;
}

long receive_available(socket_handle socket, void* data, size_t size) {
    if (socket == invalid_socket) return -1;
    ssize_t got;
    do {
        got = ::recv(socket, data, size, MSG_DONTWAIT);
    } while (got < 0 && errno == EINTR);
    // Returns 0 when nothing is waiting, -1 when the peer has closed or on another error, and
    // otherwise the byte count.
    if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
    return got == 0 ? -1 : long(got);
}

void shutdown_socket(socket_handle socket) {
    // Ends both directions while the handle stays open; close_socket still has to release it.
    if (socket != invalid_socket) ::shutdown(socket, SHUT_RDWR);
}

void close_socket(socket_handle socket) {
    if (socket != invalid_socket) ::close(socket);
}

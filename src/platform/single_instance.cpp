/*
 * Keeps one copy per user running by holding an exclusive flock on a per-user lock file for the
 * life of the process. The holder then listens on an abstract local socket whose name comes from
 * the lock name, the user id and a hash of the lock path. A later copy that finds the lock taken
 * connects to that socket, sends a fixed request line and waits briefly for a reply. Meanwhile the
 * holder's listener thread checks the peer's user and request and posts the caller's callback to
 * the main-thread task queue.
 */
#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/task_queue.h"

namespace {

constexpr char raise_request[] = "raise\n";
constexpr int request_timeout_ms = 1000;

// The locks this process holds; never released, like the named mutex they stand for. The owner
// tells a forked child, which inherits the list, that they are not its own.
struct instance_lock {
    std::string name;
    pid_t owner = 0;
    int lock_fd = -1;
};
std::vector<instance_lock> held;

// Matching the owner pid means a forked child, which inherits held, does not count the parent's
// locks as its own.
bool holds(std::string_view name) {
    return std::any_of(held.begin(), held.end(), [name](const instance_lock& lock) {
        return lock.name == name && lock.owner == getpid();
    });
}

void note(const std::string& text) {
    std::fprintf(stderr, "single instance: %s\n", text.c_str());
}

// Slashes become underscores, so the name stays a single file name inside the directory.
std::string file_part(std::string_view name) {
    std::string part(name);
    std::replace(part.begin(), part.end(), '/', '_');
    return part;
}

// An abstract socket: no file to leave behind, gone when the process ends.
// Named after the lock file, so that copies with another runtime directory never meet.
sockaddr_un socket_address(std::string_view name, socklen_t& length) {
    char lock_hash[17];
    std::snprintf(lock_hash, sizeof lock_hash, "%016zx", std::hash<std::string>{}(instance_lock_path(name)));
    const std::string id = file_part(name) + "-" + std::to_string(getuid()) + "-" + lock_hash;
    // address is zeroed, so sun_path[0] stays 0, which puts the name in the abstract namespace.
    // The id is copied from index 1 and cut to what fits, and the length counts the leading zero
    // and the id with no terminator.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t n = std::min(id.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, id.data(), n);
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + n);
    return address;
}

bool readable_within(int fd, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, timeout_ms) == 1 && (p.revents & POLLIN);
}

// Only a copy run by the same user may ask.
bool peer_is_same_user(int fd) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

void answer_one_request(int server, const std::function<void()>& on_raise_request) {
    const int client = accept4(server, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    // The buffer is one byte longer than the request and zeroed, so after a read of exactly the
    // request's length strcmp sees a terminated string.
    char request[sizeof raise_request] = {};
    // The whole request must come in one read within a second. A wrong user or a slow or short
    // request gets no answer, and the connection is simply closed.
    const bool valid = peer_is_same_user(client) && readable_within(client, request_timeout_ms) &&
                       read(client, request, sizeof request - 1) == ssize_t(sizeof request - 1) &&
                       std::strcmp(request, raise_request) == 0;
    if (valid) {
        if (on_raise_request) post_main_thread_task(on_raise_request);
        [[maybe_unused]] ssize_t written = write(client, "ok\n", 3);
    }
    close(client);
}

void start_listener(std::string_view name, std::function<void()> on_raise_request) {
    const int server = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    socklen_t length = 0;
    const sockaddr_un address = socket_address(name, length);
    // If the socket cannot be set up, the lock is still held: this copy stays the first instance,
    // but later copies' requests go unanswered.
    if (server < 0 || bind(server, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        listen(server, 4) != 0) {
        note(std::string("raise requests cannot be received: ") + std::strerror(errno));
        if (server >= 0) close(server);
        return;
    }
    // Lives as long as the process, as the lock does.
    std::thread([server, on_raise_request = std::move(on_raise_request)] {
        for (;;) {
            pollfd p{server, POLLIN, 0};
            // The poll has no time limit. An interruption retries, and any other poll error ends
            // the thread and with it the listening.
            if (poll(&p, 1, -1) == 1)
                answer_one_request(server, on_raise_request);
            else if (errno != EINTR)
                return;
        }
    }).detach();
}

// The running copy may still be starting: try for about a second.
void request_raise(std::string_view name) {
    socklen_t length = 0;
    const sockaddr_un address = socket_address(name, length);
    // 20 tries 50 ms apart make up the second or so. A connection that succeeds ends the tries
    // whatever the answer.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
            char answer[4] = {};
            const bool sent =
                write(fd, raise_request, sizeof raise_request - 1) == ssize_t(sizeof raise_request - 1);
            if (sent && readable_within(fd, request_timeout_ms)) [[maybe_unused]]
                ssize_t got = read(fd, answer, 3);
            close(fd);
            return;
        }
        close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    note("the running copy did not answer the raise request");
}

}  // namespace

std::string instance_lock_path(std::string_view name) {
    std::error_code error;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The runtime directory is used only when it is an absolute path to an existing directory;
    // otherwise /tmp with the user id keeps users' files apart.
    if (runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, error))
        return std::string(runtime) + "/" + file_part(name) + ".lock";
    return "/tmp/" + file_part(name) + "-" + std::to_string(getuid()) + ".lock";
}

instance_check check_single_instance(std::string_view name, std::function<void()> on_raise_request) {
    // A second call in the same process returns at once instead of locking the file again, which a
    // new descriptor's flock would find taken.
    if (holds(name)) return instance_check::first_instance;
    const std::string path = instance_lock_path(name);
    // O_NOFOLLOW and the owner check keep another user's file or link in /tmp from standing in.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0 || status.st_uid != getuid()) {
        note("cannot use the lock file " + path + (fd < 0 ? std::string(": ") + std::strerror(errno) : "") +
             "; running as the first instance");
        if (fd >= 0) close(fd);
        return instance_check::first_instance;
    }
    // The lock is non-blocking. EWOULDBLOCK means another process holds the lock; any other error
    // leaves this copy running as the first instance.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        close(fd);
        if (reason == EWOULDBLOCK) {
            request_raise(name);
            return instance_check::another_instance;
        }
        note("cannot lock " + path + ": " + std::strerror(reason) + "; running as the first instance");
        return instance_check::first_instance;
    }
    // fd stays open in held, which keeps the flock. The listener starts only after the lock is
    // won, so only the holder binds the socket name.
    held.push_back({std::string(name), getpid(), fd});
    start_listener(name, std::move(on_raise_request));
    return instance_check::first_instance;
}

#include "platform/main_thread_wake.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace {

// Never closed: threads may wake the main thread while static destructors run at exit.
int wake_fd() {
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

void drain(int fd) {
    uint64_t count = 0;
    while (read(fd, &count, sizeof count) == sizeof count) {
    }
}

}  // namespace

void wake_main_thread() {
    const uint64_t one = 1;
    // A full counter already wakes the reader, so a failed write loses nothing.
    if (write(wake_fd(), &one, sizeof one) < 0) return;
}

void wait_for_wake(int fd, int timeout_ms) {
    pollfd watched[2] = {{wake_fd(), POLLIN, 0}, {fd, POLLIN, 0}};
    const nfds_t count = fd >= 0 ? 2 : 1;
    if (wake_fd() < 0) {
        // Without an eventfd the loop falls back to short sleeps rather than missing wakes.
        poll(watched + 1, count - 1, timeout_ms < 0 || timeout_ms > 1 ? 1 : timeout_ms);
        return;
    }
    if (poll(watched, count, timeout_ms) > 0 && (watched[0].revents & POLLIN)) drain(wake_fd());
}

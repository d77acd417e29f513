#include "platform/x_errors.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Read by Xlib's error handler on any thread; atomics.
std::array<std::atomic<Display*>, 4> own_connections{};
XErrorHandler previous_handler = nullptr;
// The process that installed the handlers: a child forked from it (a message box) ends silently.
pid_t installing_process = 0;

int error_handler(Display* display, XErrorEvent* error) {
    for (const std::atomic<Display*>& own : own_connections)
        if (own.load() == display) return 0;
    return previous_handler ? previous_handler(display, error) : 0;
}

// Xlib's own handler calls exit(), whose static destructors would wait for threads that a forked
// child does not have, or that wait on the display themselves.
int lost_connection_handler(Display* display) {
    if (getpid() == installing_process)
        std::fprintf(stderr, "X connection to %s broken: Kovalu ends\n", DisplayString(display));
    _exit(1);
}

}  // namespace

void install_x_error_handlers() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        installing_process = getpid();
        previous_handler = XSetErrorHandler(error_handler);
    });
    // Set again each time: the video system may have put its own in place meanwhile.
    XSetIOErrorHandler(lost_connection_handler);
}

void drop_x_errors_of(Display* display) {
    install_x_error_handlers();
    for (std::atomic<Display*>& own : own_connections) {
        Display* none = nullptr;
        if (own.compare_exchange_strong(none, display)) return;
    }
}

void keep_x_errors_of(Display* display) {
    for (std::atomic<Display*>& own : own_connections) {
        Display* that = display;
        if (own.compare_exchange_strong(that, nullptr)) return;
    }
}

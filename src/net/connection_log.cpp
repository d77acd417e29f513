/*
 * Limits a connection_log to CONNECTION_LINES_PER_SECOND lines a second on stderr. Each log call
 * first closes the window if a second has passed, printing how many lines it left out, then writes
 * its own line only while the window has room. Both pairs of calls share the same counters and
 * differ only in wording.
 */
#include "net/connection_log.h"

#include <cstdio>

namespace {

// The count of a second that is over, named as `one` or `many`; a new second starts.
void close_second(connection_log& log, std::chrono::steady_clock::time_point now, const char* one,
                  const char* many) {
    // Windows start at the first call after the last one closed, not on clock seconds.
    if (now - log.second_began < std::chrono::seconds(1)) return;
    if (log.left_out > 0)
        std::fprintf(stderr, "%d more %s in that second (not listed)\n", log.left_out,
                     log.left_out == 1 ? one : many);
    log.second_began = now;
    log.written = 0;
    log.left_out = 0;
}

// True when the line may be written in this second; else it is counted.
bool take_line(connection_log& log) {
    // With the limit 5, a sixth and a seventh call in one window leave left_out at 2, which is
    // printed when the window closes.
    if (log.written >= CONNECTION_LINES_PER_SECOND) {
        ++log.left_out;
        return false;
    }
    ++log.written;
    return true;
}

}  // namespace

void flush_connection_log(connection_log& log, std::chrono::steady_clock::time_point now) {
    close_second(log, now, "connection closed or refused", "connections closed or refused");
}

void log_connection_end(connection_log& log, const std::string& peer, const char* what,
                        const std::string& reason, std::chrono::steady_clock::time_point now) {
    flush_connection_log(log, now);
    if (take_line(log))
        std::fprintf(stderr, "Connection from %s %s: %s\n", peer.c_str(), what, reason.c_str());
}

void flush_passed_over_log(connection_log& log, std::chrono::steady_clock::time_point now) {
    close_second(log, now, "archive or message from the controller not applied",
                 "archives or messages from the controller not applied");
}

void log_passed_over(connection_log& log, const std::string& peer, const char* what,
                     const std::string& reason, std::chrono::steady_clock::time_point now) {
    flush_passed_over_log(log, now);
    if (take_line(log))
        std::fprintf(stderr, "%s from the controller at %s not applied: %s\n", what, peer.c_str(),
                     reason.c_str());
}

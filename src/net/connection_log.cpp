#include "net/connection_log.h"

#include <cstdio>

namespace {

bool second_over(const connection_log& log, std::chrono::steady_clock::time_point now) {
    return now - log.second_began >= std::chrono::seconds(1);
}

}  // namespace

void flush_connection_log(connection_log& log, std::chrono::steady_clock::time_point now) {
    if (!second_over(log, now)) return;
    if (log.left_out > 0)
        std::fprintf(stderr, "%d more connection%s closed or refused in that second (not listed)\n",
                     log.left_out, log.left_out == 1 ? "" : "s");
    log.second_began = now;
    log.written = 0;
    log.left_out = 0;
}

void log_connection_end(connection_log& log, const std::string& peer, const char* what,
                        const std::string& reason, std::chrono::steady_clock::time_point now) {
    flush_connection_log(log, now);
    if (log.written >= CONNECTION_LINES_PER_SECOND) {
        ++log.left_out;
        return;
    }
    ++log.written;
    std::fprintf(stderr, "Connection from %s %s: %s\n", peer.c_str(), what, reason.c_str());
}

#pragma once
// The display machine's lines about what peers send: connections that end or are refused, and what a
// controller sends that is not applied. One line each, at most CONNECTION_LINES_PER_SECOND a second,
// so that a peer that sends in a loop cannot flood the log; the lines left out are counted in a line
// of their own once the second is over. Used by the listener thread only.
#include <chrono>
#include <string>

constexpr int CONNECTION_LINES_PER_SECOND = 5;

struct connection_log {
    std::chrono::steady_clock::time_point second_began{};
    int written = 0;   // in the second that began then
    int left_out = 0;  // in that second
};

// "Connection from <peer> <what>: <reason>" (what: "closed" or "refused"), or counted as left out.
void log_connection_end(connection_log& log, const std::string& peer, const char* what,
                        const std::string& reason,
                        std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
// The count of the lines left out, once their second is over; call it now and then.
void flush_connection_log(connection_log& log,
                          std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

// "<what> from the controller at <peer> not applied: <reason>" (what: "Archive" or "Message"), or
// counted as left out; and the count, as above.
void log_passed_over(connection_log& log, const std::string& peer, const char* what,
                     const std::string& reason,
                     std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());
void flush_passed_over_log(connection_log& log,
                           std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

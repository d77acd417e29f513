#pragma once
// One connection of a display machine, read without blocking: the bytes of messages not yet whole,
// the opening kept until its ready message, and the handling of each message by what the connection
// is (waiting for its opening, or the controller). Used by the listener thread only.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/archive.h"
#include "formats/display_index.h"
#include "net/command_replay.h"
#include "net/connection_log.h"
#include "net/opening_parts.h"
#include "net/sync_listener.h"

using sync_clock = std::chrono::steady_clock;

struct sync_peer {
    socket_handle socket = invalid_socket;
    std::string from;  // the address, for the log
    sync_clock::time_point accepted, last_byte, message_began;
    std::vector<uint8_t> inbox;  // the start of a message not yet whole
    bool controller = false;
    // The opening: nothing of it is applied before its ready message.
    bool index_seen = false;
    indexed_value_record index;
    std::vector<kvl_archive> opening;
    // The tables as its archives leave them, read one after the other, on which it is judged: set by
    // its first archive.
    std::optional<staged_tables> opening_tables;
    size_t opening_bytes = 0;  // the whole archives and the one being assembled
    // The controller's archives and messages that are not applied, named a few a second.
    connection_log passed_over;
    // The archive being assembled from chunks.
    kvl_archive archive;
    bool archive_open = false;
};

enum class peer_step {
    go_on,    // read on
    opened,   // its opening is whole: promote it (the rest of the inbox waits)
    exit,     // the controller's exit message
    lost,     // closed, an error or a message out of bounds or order
    stalled,  // a time limit ran out
};

struct peer_result {
    peer_step step = peer_step::go_on;
    std::string reason;  // for the log, when it ends
};

sync_peer make_sync_peer(socket_handle socket, std::string from, sync_clock::time_point now);
// What is waiting on the socket read, and every whole message handled up to the first that opens it,
// exits or ends it.
peer_result read_sync_peer(sync_peer& peer, sync_clock::time_point now);
// The whole messages already in the inbox handled (after a promotion).
peer_result handle_sync_inbox(sync_peer& peer, sync_clock::time_point now);
// The opening applied: machine index, archives (decoded on the main thread), ready flag.
void promote_sync_peer(sync_peer& peer);
// "stalled" with its reason when a limit ran out.
peer_result check_sync_deadlines(const sync_peer& peer, const sync_limits& limits,
                                 sync_clock::time_point now);
// A partial archive let go (the receiving flag cleared when it was the controller's).
void drop_sync_archive(sync_peer& peer);
// The count of the controller's archives and messages not named, once their second is over.
void flush_passed_over(sync_peer& peer, sync_clock::time_point now);

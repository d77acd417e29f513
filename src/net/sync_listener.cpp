#include "net/sync_listener.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "formats/command_ids.h"
#include "formats/display_index.h"
#include "formats/little_endian.h"
#include "formats/settings.h"
#include "net/network_flags.h"
#include "net/network_session.h"
#include "net/state_archive.h"
#include "net/wire_protocol.h"
#include "platform/task_queue.h"
#include "platform/timer.h"
#include "script/command.h"

namespace {

// Written by the listener thread per connection, shut down from the main thread at exit; atomic.
std::atomic<socket_handle> served_connection{invalid_socket};

// The archive being assembled from chunks; only the listener thread touches it.
struct received_archive {
    kvl_archive bytes;
    bool open = false;
};

void drop_archive(received_archive& archive) {
    archive_clear(archive.bytes);
    archive.open = false;
    set_receiving_archive(false);
}

// False when the archive would grow past the size limit: it is dropped.
bool append_data(received_archive& archive, const uint8_t* data, size_t size) {
    if (archive.bytes.bytes.size() + size > size_t(global_settings.network.max_archive_size)) {
        std::fputs("A received archive is larger than [Network] MaxArchiveSize: it is dropped with the "
                   "connection\n",
                   stderr);
        drop_archive(archive);
        return false;
    }
    archive_write_bytes(archive.bytes, data, size);
    return true;
}

void begin_archive(received_archive& archive) {
    set_receiving_archive(true);
    archive_clear(archive.bytes);
    archive.open = true;
}

// The task runs on the main thread; the wait ends early on a stop request, the task then still
// owning what it needs.
void run_on_main_thread_unless_stopped(std::function<void()> task) {
    if (is_main_thread()) {
        task();
        return;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    post_main_thread_task([task = std::move(task), done] {
        task();
        done->set_value();
    });
    while (finished.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        if (network_stop_requested()) return;
}

void finish_archive(received_archive& archive) {
    auto bytes = std::make_shared<kvl_archive>(std::move(archive.bytes));
    archive.bytes = {};
    archive.open = false;
    run_on_main_thread_unless_stopped([bytes] {
        decode_state_archive(*bytes);
        set_receiving_archive(false);
        kvl_command_no_param(COMMAND_FRAME).exec();
    });
    set_receiving_archive(false);
}

// False when the connection must end.
bool handle_archive_message(received_archive& archive, uint8_t type, const uint8_t* data, size_t size) {
    if (type == MESSAGE_ARCHIVE || type == MESSAGE_FIRST_CHUNK) begin_archive(archive);
    // A middle or last chunk without a first one belongs to no archive.
    if (!archive.open) return true;
    if (!append_data(archive, data, size)) return false;
    if (type == MESSAGE_ARCHIVE || type == MESSAGE_LAST_CHUNK) finish_archive(archive);
    return true;
}

void handle_indexed_value(const uint8_t* data, size_t size) {
    if (size < INDEXED_VALUE_PAYLOAD_SIZE - 1) return;
    indexed_value_record record;
    record.sub_type = data[0];
    record.value = int32_t(get_u32(data + 4));
    set_own_index_from_record(record);
}

using steady = std::chrono::steady_clock;
constexpr auto MESSAGE_TIME = std::chrono::seconds(SYNC_MESSAGE_SECONDS);

enum class frame_read { whole, ended, stalled };

frame_read receive_by(socket_handle connection, void* data, size_t size, steady::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady::now()).count();
    if (left <= 0) return frame_read::stalled;
    switch (receive_exactly_within(connection, data, size, int(left))) {
    case receive_status::done:
        return frame_read::whole;
    case receive_status::timed_out:
        return frame_read::stalled;
    default:
        return frame_read::ended;
    }
}

// One message: its first byte by `start_by` (whenever it comes, without one), the rest within the
// message time of that byte and by `start_by` too. A length outside 1..65536 ends the connection.
frame_read read_message(socket_handle connection, std::vector<uint8_t>& buffer, size_t& length,
                        std::optional<steady::time_point> start_by) {
    uint8_t prefix[4];
    if (start_by) {
        if (const frame_read r = receive_by(connection, prefix, 1, *start_by); r != frame_read::whole)
            return r;
    } else if (!receive_exactly(connection, prefix, 1)) {
        return frame_read::ended;
    }
    const steady::time_point end_by =
        std::min(steady::now() + MESSAGE_TIME, start_by.value_or(steady::time_point::max()));
    if (const frame_read r = receive_by(connection, prefix + 1, 3, end_by); r != frame_read::whole) return r;
    const int64_t n = int32_t(get_u32(prefix));
    if (n < 1 || n > int64_t(MESSAGE_BUFFER_SIZE)) return frame_read::ended;
    length = size_t(n);
    return receive_by(connection, buffer.data(), length, end_by);
}

bool known_type(uint8_t type) {
    return type >= MESSAGE_ARCHIVE && type <= MESSAGE_INDEXED_VALUE;
}

}  // namespace

serve_result serve_sync_connection(socket_handle connection, const std::function<void()>& announce) {
    received_archive archive;
    std::vector<uint8_t> message_buffer(MESSAGE_BUFFER_SIZE);
    std::optional<steady::time_point> first_by = steady::now() + MESSAGE_TIME;
    for (;;) {
        size_t length = 0;
        const frame_read got = read_message(connection, message_buffer, length, first_by);
        if (got == frame_read::stalled) {
            drop_archive(archive);
            return serve_result::stalled;
        }
        if (got != frame_read::whole) break;
        const uint8_t type = message_buffer[0];
        const uint8_t* data = message_buffer.data() + 1;
        const size_t size = length - 1;
        if (first_by && known_type(type)) {
            first_by.reset();
            if (announce) announce();
        }
        if (type >= MESSAGE_ARCHIVE && type <= MESSAGE_LAST_CHUNK) {
            if (!handle_archive_message(archive, type, data, size)) break;
        } else if (type == MESSAGE_CONTROL && size >= 1) {
            if (data[0] == CONTROL_READY) set_network_ready();
            if (data[0] == CONTROL_EXIT) {
                drop_archive(archive);
                exit_all_machines();
                return serve_result::exit;
            }
        } else if (type == MESSAGE_INDEXED_VALUE) {
            handle_indexed_value(data, size);
        }
    }
    drop_archive(archive);
    return serve_result::lost;
}

bool allowed_peers::allows(const ipv4_address& peer) const {
    if (addresses.empty()) return is_loopback(peer);
    for (const ipv4_address& a : addresses)
        if (a.address == peer.address) return true;
    return false;
}

allowed_peers resolve_allowed_peers(const std::string& hosts) {
    allowed_peers peers;
    std::string spaced = hosts;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::istringstream words(spaced);
    std::string host;
    while (words >> host) {
        ipv4_address address;
        if (resolve_host_address(host, 0, address))
            peers.addresses.push_back(address);
        else
            std::fprintf(stderr, "[Network] ControllerHost: \"%s\" is not a known host\n", host.c_str());
    }
    return peers;
}

namespace {

// Told once per address: a controller retries every 100 ms.
void refuse_peer(socket_handle connection, const ipv4_address& peer, std::set<uint32_t>& told) {
    if (told.insert(peer.address).second)
        std::fprintf(stderr,
                     "Refused a controller from %s: name its host in [Network] ControllerHost of the settings "
                     "to allow it\n",
                     format_address(peer).c_str());
    close_socket(connection);
}

}  // namespace

void network_listen_thread(socket_handle listener, allowed_peers peers) {
    std::set<uint32_t> refused;
    for (;;) {
        ipv4_address peer;
        const socket_handle connection = accept_connection(listener, peer);
        if (connection == invalid_socket) {
            if (network_stop_requested()) return;
            sleep_ms(10);
            continue;
        }
        if (!peers.allows(peer)) {
            refuse_peer(connection, peer, refused);
            continue;
        }
        set_no_delay(connection);
        served_connection = connection;
        const std::string from = format_address(peer);
        bool announced = false;
        const auto announce = [&] {
            std::fprintf(stderr, "Controller connected from %s\n", from.c_str());
            set_controller_connected(true);
            announced = true;
        };
        const serve_result result =
            network_stop_requested() ? serve_result::exit : serve_sync_connection(connection, announce);
        served_connection = invalid_socket;
        close_socket(connection);
        if (result == serve_result::stalled)
            std::fprintf(stderr, "Connection from %s closed: no whole message within %d seconds\n",
                         from.c_str(), SYNC_MESSAGE_SECONDS);
        if (announced) {
            set_controller_connected(false);
            // A frame shows the waiting text until the next controller comes.
            kvl_command_no_param(COMMAND_FRAME).exec();
        }
        if (result == serve_result::exit) return;
    }
}

void shutdown_served_connection() {
    shutdown_socket(served_connection);
}

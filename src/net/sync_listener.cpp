#include "net/sync_listener.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <set>
#include <sstream>

#include "formats/command_ids.h"
#include "formats/display_index.h"
#include "formats/little_endian.h"
#include "formats/settings.h"
#include "net/joints.h"
#include "net/network_flags.h"
#include "net/state_archive.h"
#include "net/wire_protocol.h"
#include "platform/task_queue.h"
#include "platform/timer.h"
#include "script/command.h"

namespace {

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

bool receive_length(socket_handle connection, int64_t& length) {
    uint8_t bytes[4];
    if (!receive_exactly(connection, bytes, sizeof bytes)) return false;
    length = int32_t(get_u32(bytes));
    return true;
}

}  // namespace

serve_result serve_sync_connection(socket_handle connection) {
    received_archive archive;
    std::vector<uint8_t> message_buffer(MESSAGE_BUFFER_SIZE);
    for (;;) {
        int64_t length = 0;
        if (!receive_length(connection, length) || length < 1 || length > int64_t(MESSAGE_BUFFER_SIZE) ||
            !receive_exactly(connection, message_buffer.data(), size_t(length)))
            break;
        const uint8_t type = message_buffer[0];
        const uint8_t* data = message_buffer.data() + 1;
        const size_t size = size_t(length) - 1;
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
        std::fprintf(stderr, "Controller connected from %s\n", format_address(peer).c_str());
        set_controller_connected(true);
        served_connection = connection;
        const serve_result result = network_stop_requested() ? serve_result::exit : serve_sync_connection(connection);
        served_connection = invalid_socket;
        close_socket(connection);
        set_controller_connected(false);
        // A frame shows the waiting text until the next controller comes.
        kvl_command_no_param(COMMAND_FRAME).exec();
        if (result == serve_result::exit) return;
    }
}

void shutdown_served_connection() {
    shutdown_socket(served_connection);
}

#include "net/sync_peer.h"

#include <future>
#include <memory>

#include "formats/command_ids.h"
#include "formats/little_endian.h"
#include "formats/server_list.h"
#include "formats/settings.h"
#include "guides/subtitles.h"
#include "net/network_flags.h"
#include "net/network_session.h"
#include "net/state_archive.h"
#include "net/wire_protocol.h"
#include "platform/task_queue.h"
#include "script/command.h"

namespace {

constexpr size_t RECEIVE_CHUNK = 65536;

peer_result end_with(peer_step step, std::string reason) {
    return {step, std::move(reason)};
}

std::string seconds_text(int milliseconds) {
    return std::to_string(milliseconds / 1000) +
           (milliseconds % 1000 ? "." + std::to_string(milliseconds % 1000 / 100) : "") + " s";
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

// The records run on the main thread, which draws no frame meanwhile, and a frame follows.
void apply_on_main_thread(archive_reading&& reading) {
    auto records = std::make_shared<archive_reading>(std::move(reading));
    set_receiving_archive(true);
    run_on_main_thread_unless_stopped([records] {
        apply_state_archive(*records);
        set_receiving_archive(false);
        kvl_command_no_param(COMMAND_FRAME).exec();
    });
    set_receiving_archive(false);
}

std::string chunk_name(uint8_t type) {
    return type == MESSAGE_FIRST_CHUNK  ? "a first chunk"
           : type == MESSAGE_LAST_CHUNK ? "a last chunk"
           : type == MESSAGE_ARCHIVE    ? "an archive"
                                        : "a middle chunk";
}

// An archive begins while another is still in chunks: the one begun before is cut and let go. A
// controller's is named; an opening with one is no controller's.
peer_result begin_archive(sync_peer& peer, uint8_t type) {
    peer_result result;
    if (peer.archive_open) {
        const std::string cut = "an archive cut after " + std::to_string(peer.archive.bytes.size()) +
                                " bytes by " + chunk_name(type) + " (type " + std::to_string(type) + ")";
        if (peer.controller)
            log_passed_over(peer.passed_over, peer.from, "Archive", cut);
        else
            result = end_with(peer_step::lost, cut);
    }
    if (!peer.controller) peer.opening_bytes -= peer.archive.bytes.size();
    archive_clear(peer.archive);
    peer.archive_open = true;
    if (peer.controller) set_receiving_archive(true);
    return result;
}

// A controller's archive is read through before any of it runs: one that cannot be applied whole is
// named and changes nothing, and the controller's next archive is taken as usual.
void finish_controller_archive(sync_peer& peer, kvl_archive&& whole) {
    archive_reading reading = read_state_archive(std::move(whole));
    if (reading.problem.empty()) return apply_on_main_thread(std::move(reading));
    set_receiving_archive(false);
    log_passed_over(peer.passed_over, peer.from, "Archive", reading.problem);
}

// An archive of an opening is kept only when it reads through whole: an opening that cannot be
// applied whole must not take the display machine from its controller.
peer_result finish_archive(sync_peer& peer) {
    kvl_archive whole = std::move(peer.archive);
    peer.archive = {};
    peer.archive_open = false;
    if (peer.controller) {
        finish_controller_archive(peer, std::move(whole));
        return {};
    }
    if (!peer.opening_tables) peer.opening_tables.emplace().bounds = current_table_bounds();
    const archive_reading reading = read_state_archive(whole, *peer.opening_tables);
    if (!reading.problem.empty())
        return end_with(peer_step::lost, "archive " + std::to_string(peer.opening.size() + 1) +
                                             " of its opening cannot be read: " + reading.problem);
    peer.opening.push_back(std::move(whole));
    return {};
}

// A controller's archive, or a waiting connection's whole opening, is bounded by the setting.
peer_result handle_archive(sync_peer& peer, uint8_t type, const uint8_t* data, size_t size) {
    if (type == MESSAGE_ARCHIVE || type == MESSAGE_FIRST_CHUNK)
        if (peer_result begun = begin_archive(peer, type); begun.step != peer_step::go_on) return begun;
    // A middle or last chunk without a first one belongs to no archive: a controller's is named and
    // passed over, an opening with one is not a controller's.
    if (!peer.archive_open) {
        const std::string stray = chunk_name(type) + " (type " + std::to_string(type) +
                                  ") of an archive whose first chunk never came";
        if (!peer.controller) return end_with(peer_step::lost, stray);
        log_passed_over(peer.passed_over, peer.from, "Message", stray);
        return {};
    }
    const size_t held = peer.controller ? peer.archive.bytes.size() : peer.opening_bytes;
    if (held + size > size_t(global_settings.network.max_archive_size)) {
        drop_sync_archive(peer);
        return end_with(peer_step::lost, peer.controller ? "an archive larger than [Network] MaxArchiveSize"
                                                         : "an opening larger than [Network] MaxArchiveSize");
    }
    archive_write_bytes(peer.archive, data, size);
    if (!peer.controller) peer.opening_bytes += size;
    if (type == MESSAGE_ARCHIVE || type == MESSAGE_LAST_CHUNK) return finish_archive(peer);
    return {};
}

bool read_index(const uint8_t* data, size_t size, indexed_value_record& record) {
    if (size < INDEXED_VALUE_PAYLOAD_SIZE - 1) return false;
    record.sub_type = data[0];
    record.value = int32_t(get_u32(data + 4));
    return true;
}

// The machine index of an opening, which must name one of the machines a controller drives.
peer_result handle_waiting_index(sync_peer& peer, const uint8_t* data, size_t size) {
    indexed_value_record record;
    if (!read_index(data, size, record))
        return end_with(peer_step::lost, "an indexed value of " + std::to_string(size + 1) + " bytes, not " +
                                             std::to_string(INDEXED_VALUE_PAYLOAD_SIZE));
    if (record.sub_type != INDEXED_VALUE_MACHINE_INDEX) return {};
    if (record.value < 0 || record.value >= SERVER_LIST_SIZE)
        return end_with(peer_step::lost, "the machine index " + std::to_string(record.value) +
                                             ", outside 0.." + std::to_string(SERVER_LIST_SIZE - 1));
    peer.index = record;
    peer.index_seen = true;
    return {};
}

// Until its opening is whole a connection is only a candidate: anything a controller never sends
// ends it at once, with what it was.
peer_result handle_waiting_message(sync_peer& peer, uint8_t type, const uint8_t* data, size_t size) {
    if (type >= MESSAGE_ARCHIVE && type <= MESSAGE_LAST_CHUNK) return handle_archive(peer, type, data, size);
    if (type == MESSAGE_INDEXED_VALUE) return handle_waiting_index(peer, data, size);
    if (type != MESSAGE_CONTROL)
        return end_with(peer_step::lost,
                        "a message of type " + std::to_string(type) + ", which no controller sends");
    if (size < 1) return end_with(peer_step::lost, "a control message without its control byte");
    if (data[0] == CONTROL_EXIT)
        return end_with(peer_step::lost, "an exit message before its opening was whole");
    if (data[0] != CONTROL_READY)
        return end_with(peer_step::lost,
                        "the control value " + std::to_string(data[0]) + ", which no controller sends");
    if (!peer.index_seen || peer.opening.empty() || peer.archive_open)
        return end_with(peer_step::lost, "a ready message before its machine index and a whole archive");
    if (const std::string missing = missing_opening_parts(*peer.opening_tables); !missing.empty())
        return end_with(peer_step::lost, "an opening without " + missing);
    return end_with(peer_step::opened, "");
}

// Why the controller's indexed value changes nothing; "" when it is taken, or of a sub-type this
// machine has no use for.
std::string index_problem(const uint8_t* data, size_t size) {
    indexed_value_record record;
    if (!read_index(data, size, record))
        return "an indexed value of " + std::to_string(size + 1) + " bytes, not " +
               std::to_string(INDEXED_VALUE_PAYLOAD_SIZE);
    if (record.sub_type != INDEXED_VALUE_MACHINE_INDEX || set_own_index_from_record(record)) return "";
    return "the machine index " + std::to_string(record.value) + ", outside 0.." +
           std::to_string(SERVER_LIST_SIZE - 1);
}

// What the controller sends that no controller sends is named and passed over: the connection and
// the show go on.
peer_result handle_controller_message(sync_peer& peer, uint8_t type, const uint8_t* data, size_t size) {
    if (type >= MESSAGE_ARCHIVE && type <= MESSAGE_LAST_CHUNK) return handle_archive(peer, type, data, size);
    std::string problem;
    if (type == MESSAGE_INDEXED_VALUE)
        problem = index_problem(data, size);
    else if (type != MESSAGE_CONTROL)
        problem = "a message of type " + std::to_string(type) + ", which no controller sends";
    else if (size < 1)
        problem = "a control message without its control byte";
    else if (data[0] == CONTROL_READY)
        set_network_ready();
    else if (data[0] == CONTROL_EXIT) {
        drop_sync_archive(peer);
        exit_all_machines();
        return end_with(peer_step::exit, "the controller's exit message");
    } else
        problem = "the control value " + std::to_string(data[0]) + ", which no controller sends";
    if (!problem.empty()) log_passed_over(peer.passed_over, peer.from, "Message", problem);
    return {};
}

}  // namespace

sync_peer make_sync_peer(socket_handle socket, std::string from, sync_clock::time_point now) {
    sync_peer peer;
    peer.socket = socket;
    peer.from = std::move(from);
    peer.accepted = peer.last_byte = peer.message_began = now;
    return peer;
}

peer_result handle_sync_inbox(sync_peer& peer, sync_clock::time_point now) {
    size_t at = 0;
    peer_result result;
    while (result.step == peer_step::go_on && peer.inbox.size() - at >= 4) {
        const int64_t length = int32_t(get_u32(peer.inbox.data() + at));
        if (length < 1 || length > int64_t(MESSAGE_BUFFER_SIZE)) {
            result = end_with(peer_step::lost,
                              "a message length of " + std::to_string(length) + ", outside 1..65536");
            break;
        }
        if (peer.inbox.size() - at - 4 < size_t(length)) break;
        const uint8_t* payload = peer.inbox.data() + at + 4;
        at += 4 + size_t(length);
        result = peer.controller
                     ? handle_controller_message(peer, payload[0], payload + 1, size_t(length) - 1)
                     : handle_waiting_message(peer, payload[0], payload + 1, size_t(length) - 1);
    }
    peer.inbox.erase(peer.inbox.begin(), peer.inbox.begin() + ptrdiff_t(at));
    if (at > 0) peer.message_began = now;
    return result;
}

peer_result read_sync_peer(sync_peer& peer, sync_clock::time_point now) {
    const size_t before = peer.inbox.size();
    peer.inbox.resize(before + RECEIVE_CHUNK);
    const long got = receive_available(peer.socket, peer.inbox.data() + before, RECEIVE_CHUNK);
    peer.inbox.resize(before + size_t(got > 0 ? got : 0));
    if (got < 0)
        return end_with(peer_step::lost, peer.controller ? "the controller closed it"
                                         : before > 0    ? "closed inside a message"
                                                         : "closed before its opening was whole");
    if (got == 0) return {};
    peer.last_byte = now;
    if (before == 0) peer.message_began = now;
    return handle_sync_inbox(peer, now);
}

void promote_sync_peer(sync_peer& peer) {
    peer.controller = true;
    set_own_index_from_record(peer.index);
    // The opening brings every subtitle window its controller has, whole: one that only a controller
    // before it had would stay on screen.
    run_on_main_thread_unless_stopped(delete_all_subtitle_windows);
    // Read again now that this machine's index is known: a media list picks its paths by it.
    for (kvl_archive& archive : peer.opening) finish_controller_archive(peer, std::move(archive));
    peer.opening.clear();
    peer.opening_tables.reset();
    peer.opening_bytes = 0;
    set_network_ready();
}

peer_result check_sync_deadlines(const sync_peer& peer, const sync_limits& limits,
                                 sync_clock::time_point now) {
    using std::chrono::milliseconds;
    if (!peer.inbox.empty() && now - peer.message_began > milliseconds(limits.message_ms))
        return end_with(peer_step::stalled, "a message still unfinished " + seconds_text(limits.message_ms) +
                                                " after its first byte");
    if (peer.controller) return {};
    if (now - peer.last_byte > milliseconds(limits.silence_ms))
        return end_with(peer_step::stalled,
                        "silent for " + seconds_text(limits.silence_ms) + " before its opening was whole");
    if (now - peer.accepted > milliseconds(limits.opening_ms))
        return end_with(peer_step::stalled, "no whole opening within " + seconds_text(limits.opening_ms));
    return {};
}

void drop_sync_archive(sync_peer& peer) {
    if (!peer.controller) peer.opening_bytes -= peer.archive.bytes.size();
    archive_clear(peer.archive);
    peer.archive_open = false;
    if (peer.controller) set_receiving_archive(false);
}

void flush_passed_over(sync_peer& peer, sync_clock::time_point now) {
    flush_passed_over_log(peer.passed_over, now);
}

/*
 * Keeps the sync queue as one archive guarded by send_queue_lock(). Appends happen only when
 * current_machine_role() is controller, and take_send_queue copies and clears inside one lock, so
 * a record appended meanwhile lands either in the copy or in the emptied queue.
 */
#include "formats/send_queue.h"

#include <mutex>

#include "formats/locks.h"
#include "formats/settings.h"

namespace {

kvl_archive sync_queue;

bool queues_records() {
    return current_machine_role() == machine_role::controller;
}

}  // namespace

bool send_queue_empty() {
    const std::lock_guard lock(send_queue_lock());
    return sync_queue.bytes.empty();
}

void append_to_send_queue(const kvl_archive& record) {
    if (!queues_records()) return;
    const std::lock_guard lock(send_queue_lock());
    archive_append(sync_queue, record);
}

void append_to_send_queue(const std::vector<uint8_t>& record) {
    if (!queues_records()) return;
    const std::lock_guard lock(send_queue_lock());
    archive_write_bytes(sync_queue, record.data(), record.size());
}

std::vector<uint8_t> take_send_queue() {
    const std::lock_guard lock(send_queue_lock());
    std::vector<uint8_t> bytes = archive_copy_bytes(sync_queue);
    archive_clear(sync_queue);
    return bytes;
}

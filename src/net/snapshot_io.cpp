/*
 * Reads and writes the u16 counts and indices the snapshot records share, and hands a finished
 * record to the send queue.
 */
#include "net/snapshot_io.h"

#include "formats/send_queue.h"

namespace {

constexpr uint16_t NO_INDEX = 65535;

}  // namespace

void queue_snapshot(snapshot_writer write) {
    kvl_archive record;
    if (write(record)) append_to_send_queue(record);
}

size_t read_count(kvl_archive& archive, size_t min_entry_size) {
    const size_t count = archive_read_u16(archive);
    // For example, a count of 1000 with 4-byte entries needs 4000 bytes, or the read stops before
    // anything is allocated.
    if (count * min_entry_size > archive.bytes.size()) throw archive_underflow();
    return count;
}

bool write_count(kvl_archive& archive, size_t count) {
    if (count > ARCHIVE_MAX_COUNT) return false;
    archive_write_u16(archive, uint16_t(count));
    return true;
}

void write_index_u16(kvl_archive& archive, int value) {
    // Any negative value or one of 65535 and up is written as 65535, so -5 and 70000 both read
    // back as -1.
    archive_write_u16(archive, value >= 0 && value < NO_INDEX ? uint16_t(value) : NO_INDEX);
}

int read_index_u16(kvl_archive& archive) {
    const uint16_t value = archive_read_u16(archive);
    return value == NO_INDEX ? -1 : value;
}

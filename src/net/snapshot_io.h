#pragma once
// What every snapshot record's writer and reader share: the tags, counts checked against the bytes
// that remain, and the hand-over of a finished record to the send queue.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/archive.h"

enum snapshot_tag : uint8_t {
    SNAPSHOT_UI_STRINGS = 1,
    SNAPSHOT_SELECTION = 2,
    SNAPSHOT_USER_KEY_GROUPS = 3,
    SNAPSHOT_SYSTEM_KEY_GROUPS = 4,
    SNAPSHOT_PROGRAMS = 5,
    SNAPSHOT_MENUS = 6,
    SNAPSHOT_MENU_STACK = 7,
    SNAPSHOT_LANGUAGES = 8,
    SNAPSHOT_MEDIA_LIST = 9,
    SNAPSHOT_COLORS = 10,
    SNAPSHOT_PLACES = 11,
    SNAPSHOT_ASTERISMS = 12,
    SNAPSHOT_ASTERISM_COLLECTIONS = 13,
    SNAPSHOT_LOCATIONS = 14,
};

// What a record read whole does once applied. Readers take all of a record before they change
// anything and leave the change to this step, so that an archive can be read through to see whether
// it is whole without changing anything.
using record_apply = std::function<void()>;

// Thrown by a reader for a record that reads whole but carries what this machine cannot apply: a
// command it does not have, a value out of range. The archive holding it is not applied.
struct record_refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A record writer: false when there is nothing to send or a value does not fit its 16-bit field
// (the record is then not sent).
using snapshot_writer = bool (*)(kvl_archive& record);

// The writer's record appended to the send queue (a networked controller's only); nothing when the
// writer declines.
void queue_snapshot(snapshot_writer write);

// A u16 count of entries of at least `min_entry_size` bytes each; archive_underflow when the bytes
// that remain cannot hold them.
size_t read_count(kvl_archive& archive, size_t min_entry_size);
// A u16 count, false when `count` does not fit it.
bool write_count(kvl_archive& archive, size_t count);

// 16-bit fields that name a position: 0..65534 as they are, 65535 for anything else, which reads back
// as -1 (names nothing).
void write_index_u16(kvl_archive& archive, int value);
int read_index_u16(kvl_archive& archive);

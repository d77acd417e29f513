#pragma once
// A display machine's decoding of a received archive: record after record, each led by its tag. An
// archive is read through whole before any of it is applied, so that one that cannot be applied
// whole changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/archive.h"
#include "net/command_replay.h"
#include "net/snapshot_io.h"
#include "net/staged_tables.h"

// The first byte of every record.
enum archive_tag : uint8_t {
    ARCHIVE_TAG_COMMAND = 0,
    ARCHIVE_TAG_LAST_SNAPSHOT = 14,  // tags 1 to 14 carry state snapshots
};

// One record read whole.
struct archive_record {
    uint8_t tag = 0;
    size_t end = 0;  // the byte of the archive after it
    record_apply apply;
};

struct archive_reading {
    std::vector<archive_record> records;
    // Why the archive cannot be applied, with the byte where the record begins: a byte that is no
    // tag, a record cut short, one that names what this machine does not have or a value out of
    // range (command_replay.h). "" when every record read whole.
    std::string problem;
};

// Every record of `archive` read through; nothing is applied. With a problem no record is kept. The
// indexes of the table-bounded modes are checked against the tables of this moment as the records
// before them change them.
archive_reading read_state_archive(kvl_archive archive);
// The same from `staged`, which is left as the records read leave the tables: the archives of an
// opening are read one after the other before any of them is applied, and it is judged on them.
archive_reading read_state_archive(kvl_archive archive, staged_tables& staged);
// The records' steps, in order.
void apply_state_archive(const archive_reading& reading);
// Reads `archive` through, then applies it, and leaves it empty. An archive with a problem is not
// applied at all: one line on stderr says why, and the result is false.
bool decode_state_archive(kvl_archive& archive);

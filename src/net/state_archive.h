#pragma once
// A display machine's decoding of a received archive: record after record, each led by its tag.
#include <cstdint>
#include <string>

#include "formats/archive.h"

// The first byte of every record.
enum archive_tag : uint8_t {
    ARCHIVE_TAG_COMMAND = 0,
    ARCHIVE_TAG_LAST_SNAPSHOT = 14,  // tags 1 to 14 carry state snapshots
};

// Runs every record of `archive` in order and leaves it empty. A byte that is no tag is dropped by
// itself. A record that is cut short, or one whose size cannot be known, ends the decoding: the
// rest of the archive is dropped with one line on stderr, and nothing of that record has run.
void decode_state_archive(kvl_archive& archive);

// Why `archive` cannot be read through, record by record, each complete and of a known kind; ""
// when it can. Nothing is applied and the archive keeps its bytes.
std::string unreadable_archive_part(const kvl_archive& archive);

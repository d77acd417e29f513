#include "net/state_archive.h"

#include <cstdio>

#include "net/command_replay.h"

namespace {

// False when the decoding cannot go on past this record.
bool decode_record(uint8_t tag, kvl_archive& archive) {
    if (tag == ARCHIVE_TAG_COMMAND) {
        if (archive_read_command(archive)) return true;
        std::fputs("A received command record of an unknown kind: the rest of the archive is dropped\n",
                   stderr);
        return false;
    }
    if (tag <= ARCHIVE_TAG_LAST_SNAPSHOT) {
        std::fprintf(stderr,
                     "A received snapshot record (tag %d) cannot be read yet: the rest of the "
                     "archive is dropped\n",
                     tag);
        return false;
    }
    return true;
}

}  // namespace

void decode_state_archive(kvl_archive& archive) {
    try {
        while (!archive.bytes.empty())
            if (!decode_record(archive_read_byte(archive), archive)) break;
    } catch (const archive_underflow&) {
        std::fputs("A received archive ends inside a record: the record is dropped\n", stderr);
    }
    archive_clear(archive);
}

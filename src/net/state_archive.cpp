#include "net/state_archive.h"

#include <cstdio>
#include <exception>
#include <iterator>
#include <string>

#include "net/command_replay.h"
#include "net/guide_snapshots.h"
#include "net/location_snapshots.h"
#include "net/menu_snapshots.h"
#include "net/table_snapshots.h"

namespace {

using snapshot_reader = record_apply (*)(kvl_archive&);

// By tag, 1 to 14.
constexpr snapshot_reader snapshot_readers[] = {
    read_ui_strings_record,
    read_selection_record,
    read_user_key_groups_record,
    read_system_key_groups_record,
    read_programs_record,
    read_menus_record,
    read_menu_stack_record,
    read_languages_record,
    read_media_list_record,
    read_colors_record,
    read_places_record,
    read_asterisms_record,
    read_asterism_collections_record,
    read_locations_record,
};
static_assert(std::size(snapshot_readers) == ARCHIVE_TAG_LAST_SNAPSHOT);

bool known_tag(uint8_t tag) {
    return tag <= ARCHIVE_TAG_LAST_SNAPSHOT;
}

// The record after its tag, read whole; no step for a command of an unknown kind or a byte that is
// no tag.
record_apply read_record(uint8_t tag, kvl_archive& archive) {
    if (tag == ARCHIVE_TAG_COMMAND) return archive_read_command(archive);
    if (known_tag(tag)) return snapshot_readers[tag - 1](archive);
    return {};
}

}  // namespace

void decode_state_archive(kvl_archive& archive) {
    try {
        while (!archive.bytes.empty()) {
            const uint8_t tag = archive_read_byte(archive);
            const record_apply apply = read_record(tag, archive);
            if (apply)
                apply();
            else if (known_tag(tag)) {
                std::fputs(
                    "A received command record of an unknown kind: the rest of the archive is dropped\n",
                    stderr);
                break;
            }
        }
    } catch (const archive_underflow&) {
        std::fputs("A received archive ends inside a record: the record is dropped\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "A received record could not be applied (%s): the rest of the archive is dropped\n",
                     e.what());
    }
    archive_clear(archive);
}

std::string unreadable_archive_part(const kvl_archive& archive) {
    kvl_archive rest = archive;
    const size_t size = rest.bytes.size();
    size_t at = 0;
    uint8_t tag = 0;
    try {
        for (; !rest.bytes.empty(); at = size - rest.bytes.size()) {
            tag = archive_read_byte(rest);
            if (!known_tag(tag))
                return "byte " + std::to_string(at) + " (" + std::to_string(tag) +
                       ") begins no known kind of record";
            if (!read_record(tag, rest))
                return "the command record at byte " + std::to_string(at) + " is of no known kind";
        }
    } catch (const archive_underflow&) {
        return "the record of kind " + std::to_string(tag) + " at byte " + std::to_string(at) +
               " runs past the archive's end at byte " + std::to_string(size);
    } catch (const std::exception& e) {
        return "the record of kind " + std::to_string(tag) + " at byte " + std::to_string(at) +
               " cannot be read (" + e.what() + ")";
    }
    return "";
}

#include "net/state_archive.h"

#include <cstdio>
#include <exception>
#include <iterator>

#include "net/command_replay.h"
#include "net/guide_snapshots.h"
#include "net/location_snapshots.h"
#include "net/menu_snapshots.h"
#include "net/table_snapshots.h"

namespace {

using snapshot_reader = void (*)(kvl_archive&);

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

// False when the decoding cannot go on past this record.
bool decode_record(uint8_t tag, kvl_archive& archive) {
    if (tag == ARCHIVE_TAG_COMMAND) {
        if (archive_read_command(archive)) return true;
        std::fputs("A received command record of an unknown kind: the rest of the archive is dropped\n",
                   stderr);
        return false;
    }
    if (tag <= ARCHIVE_TAG_LAST_SNAPSHOT) snapshot_readers[tag - 1](archive);
    return true;
}

}  // namespace

void decode_state_archive(kvl_archive& archive) {
    try {
        while (!archive.bytes.empty())
            if (!decode_record(archive_read_byte(archive), archive)) break;
    } catch (const archive_underflow&) {
        std::fputs("A received archive ends inside a record: the record is dropped\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "A received record could not be applied (%s): the rest of the archive is dropped\n",
                     e.what());
    }
    archive_clear(archive);
}

/*
 * Reads a received archive into a list of pending apply steps, and runs them only if every record
 * reads whole. Each record starts with a tag byte. Tag 0 goes to the command reader, tags 1 to 14
 * pick a snapshot reader from a table, and any higher tag stops the reading. Readers check each
 * record against the staged tables as the earlier records left them. Any exception becomes a
 * problem naming the record's kind and starting byte, and then every read record is dropped.
 */
#include "net/state_archive.h"

#include <cstdio>
#include <exception>
#include <iterator>
#include <utility>

#include "net/command_replay.h"
#include "net/guide_snapshots.h"
#include "net/location_snapshots.h"
#include "net/menu_snapshots.h"
#include "net/table_snapshots.h"

namespace {

using snapshot_reader = record_apply (*)(kvl_archive&, staged_tables&);

// A reader of a record that changes no table the staged tables hold.
template <record_apply (*read)(kvl_archive&)>
record_apply unstaged(kvl_archive& archive, staged_tables&) {
    return read(archive);
}

// By tag, 1 to 14.
constexpr snapshot_reader snapshot_readers[] = {
    read_ui_strings_record,
    unstaged<read_selection_record>,
    unstaged<read_user_key_groups_record>,
    unstaged<read_system_key_groups_record>,
    read_programs_record,
    unstaged<read_menus_record>,
    unstaged<read_menu_stack_record>,
    read_languages_record,
    unstaged<read_media_list_record>,
    unstaged<read_colors_record>,
    unstaged<read_places_record>,
    unstaged<read_asterisms_record>,
    unstaged<read_asterism_collections_record>,
    read_locations_record,
};
// Both asserts keep `snapshot_readers[tag - 1]` in range for each tag that `known_tag` accepts.
static_assert(std::size(snapshot_readers) == ARCHIVE_TAG_LAST_SNAPSHOT);
static_assert(int(ARCHIVE_TAG_LAST_SNAPSHOT) == int(SNAPSHOT_LOCATIONS));

bool known_tag(uint8_t tag) {
    return tag <= ARCHIVE_TAG_LAST_SNAPSHOT;
}

// The record after its tag, read whole.
archive_record read_record(uint8_t tag, kvl_archive& archive, staged_tables& staged) {
    archive_record record;
    record.tag = tag;
    if (tag == ARCHIVE_TAG_COMMAND) {
        record.apply = archive_read_command(archive, staged);
        return record;
    }
    // Snapshot tags start at 1, so tag 1 maps to index 0 (ui strings) and tag 14 maps to index 13
    // (locations).
    record.apply = snapshot_readers[tag - 1](archive, staged);
    staged.records.set(tag);
    return record;
}

std::string record_at(uint8_t tag, size_t at) {
    return "the record of kind " + std::to_string(tag) + " at byte " + std::to_string(at);
}

}  // namespace

archive_reading read_state_archive(kvl_archive archive) {
    staged_tables staged;
    staged.bounds = current_table_bounds();
    return read_state_archive(std::move(archive), staged);
}

archive_reading read_state_archive(kvl_archive archive, staged_tables& staged) {
    archive_reading reading;
    const size_t size = archive.bytes.size();
    size_t at = 0;
    uint8_t tag = 0;
    try {
        // `at` is recomputed from the bytes left before each tag is read, so it stays the start of
        // the current record. For example, with a size of 100 and 60 bytes left, `at` is 40.
        for (; !archive.bytes.empty(); at = size - archive.bytes.size()) {
            tag = archive_read_byte(archive);
            if (!known_tag(tag)) {
                reading.problem = "byte " + std::to_string(at) + " (" + std::to_string(tag) +
                                  ") begins no known kind of record";
                break;
            }
            reading.records.push_back(read_record(tag, archive, staged));
            reading.records.back().end = size - archive.bytes.size();
        }
    } catch (const archive_underflow&) {
        reading.problem = record_at(tag, at) + " runs past the archive's end at byte " + std::to_string(size);
    } catch (const record_refused& e) {
        reading.problem = record_at(tag, at) + " cannot be applied: " + e.what();
    } catch (const std::exception& e) {
        reading.problem = record_at(tag, at) + " cannot be read (" + e.what() + ")";
    }
    // A failed reading keeps no steps, so applying it changes nothing.
    if (!reading.problem.empty()) reading.records.clear();
    return reading;
}

void apply_state_archive(const archive_reading& reading) {
    for (const archive_record& record : reading.records) record.apply();
}

bool decode_state_archive(kvl_archive& archive) {
    const archive_reading reading = read_state_archive(std::move(archive));
    // The archive was moved from, so it is cleared to leave the caller's object empty whatever the
    // outcome.
    archive_clear(archive);
    if (!reading.problem.empty()) {
        std::fprintf(stderr, "A received archive is not applied: %s\n", reading.problem.c_str());
        return false;
    }
    // Reading already succeeded, so the result is true even if a step throws. In that case the
    // steps before it stay applied and the ones after it never run.
    try {
        apply_state_archive(reading);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "A received record could not be applied (%s): the rest of the archive is dropped\n",
                     e.what());
    }
    return true;
}

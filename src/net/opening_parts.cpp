#include "net/opening_parts.h"

#include "formats/command_ids.h"

namespace {

struct required_part {
    const char* name;
    int tag;              // a snapshot record, or -1
    bool filled;          // ... with one entry at least: its writer sends none without
    int command_id = -1;  // a command record
};

// The writers of these tables send them only when they hold something, and a controller always has
// them; every other table may be empty or absent, and a program need not run any command.
constexpr required_part REQUIRED_PARTS[] = {
    {"the programs record with a program", SNAPSHOT_PROGRAMS, true},
    {"the landing sites record", SNAPSHOT_LOCATIONS, false},
    {"the languages record with a language", SNAPSHOT_LANGUAGES, true},
    {"the interface texts record with a text", SNAPSHOT_UI_STRINGS, true},
    {"the asterisms record", SNAPSHOT_ASTERISMS, false},
    {"the asterism collections record", SNAPSHOT_ASTERISM_COLLECTIONS, false},
    {"the base orientation command 107", -1, false, COMMAND_BASE_ORIENTATION},
    {"the refresh command 92", -1, false, COMMAND_REFRESH},
};

bool holds(const opening_parts& parts, const required_part& part) {
    if (part.tag < 0) return parts.commands.count(part.command_id) > 0;
    return part.filled ? parts.filled[size_t(part.tag)] : parts.records[size_t(part.tag)];
}

}  // namespace

void note_opening_archive(opening_parts& parts, const archive_reading& reading) {
    for (const archive_record& record : reading.records) {
        if (record.tag == ARCHIVE_TAG_COMMAND) {
            parts.commands.insert(record.command_id);
            continue;
        }
        parts.records.set(record.tag);
        if (record.entries > 0) parts.filled.set(record.tag);
    }
}

std::string missing_opening_parts(const opening_parts& parts) {
    std::string missing;
    for (const required_part& part : REQUIRED_PARTS)
        if (!holds(parts, part)) missing += (missing.empty() ? "" : ", ") + std::string(part.name);
    return missing;
}

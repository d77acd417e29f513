#pragma once
// The least an opening must carry to take a display machine: the records every controller's opening
// carries, each table with one entry where its writer never sends it empty; and a handler that does
// nothing for every command a record can name, so that a test process, which registers none, reads
// command records as a program does.
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/quaternion.h"
#include "core/seam.h"
#include "formats/archive.h"
#include "formats/command_ids.h"
#include "net/snapshot_io.h"
#include "script/command_handlers.h"
#include "script/command_records.h"

namespace controller_opening {

using bytes = std::vector<uint8_t>;

inline bytes operator+(bytes a, const bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline bytes base_orientation_record() {
    kvl_archive record;
    build_command_record(record, COMMAND_BASE_ORIENTATION, quaternion<double>{1, 0, 0, 0});
    return archive_copy_bytes(record);
}

inline bytes refresh_record() {
    kvl_archive record;
    build_no_param_record(record, COMMAND_REFRESH);
    return archive_copy_bytes(record);
}

// One program and one language, each of empty texts; one interface text; no landing site and no
// asterism.
inline std::vector<bytes> records() {
    const bytes empty_text{0, 0};
    bytes program{SNAPSHOT_PROGRAMS, 1, 0};
    for (int i = 0; i < 5; ++i) program = program + empty_text;
    bytes language{SNAPSHOT_LANGUAGES, 1, 0};
    for (int i = 0; i < 7; ++i) language = language + empty_text;
    language = language + bytes{0, 0, 0, 0};  // no fonts; the current language 0
    return {program,
            {SNAPSHOT_LOCATIONS, 0, 0},
            base_orientation_record(),
            language,
            {SNAPSHOT_UI_STRINGS, 1, 0, 3, 0, 'K', ':', 'T'},
            {SNAPSHOT_ASTERISMS, 0, 0},
            {SNAPSHOT_ASTERISM_COLLECTIONS, 0, 0},
            refresh_record()};
}

inline bytes archive() {
    bytes all;
    for (const bytes& record : records()) all = all + record;
    return all;
}

// For the guard's life.
class every_command_known {
  public:
    every_command_known() {
        command_handlers.no_param.fill([] {});
        std::apply([](auto&... tables) { (tables.fill([](const auto&) {}), ...); }, command_handlers.typed);
    }

  private:
    seam_guard<command_handler_tables> guard_{command_handlers};
};

}  // namespace controller_opening

#pragma once
// The least an opening must carry to take a display machine: the records every controller's opening
// carries, each table with one entry where its writer never sends it empty; and a handler that does
// nothing for every command a record can name, so that a test process, which registers none, reads
// command records as a program does.
#include <cstdint>
#include <string>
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

// The bytes of one command record, as a controller writes it into an archive.
template <class T>
bytes command_record_bytes(int id, const T& value) {
    kvl_archive record;
    build_command_record(record, id, value);
    return archive_copy_bytes(record);
}

inline bytes base_orientation_record() {
    return command_record_bytes(COMMAND_BASE_ORIENTATION, quaternion<double>{1, 0, 0, 0});
}

inline bytes refresh_record() {
    kvl_archive record;
    build_no_param_record(record, COMMAND_REFRESH);
    return archive_copy_bytes(record);
}

// A program for each initial landing site, titled P0, P1 ...
inline bytes programs_record(const std::vector<std::string>& initial_sites = {"S"}) {
    kvl_archive record;
    archive_write_byte(record, SNAPSHOT_PROGRAMS);
    archive_write_u16(record, uint16_t(initial_sites.size()));
    for (size_t i = 0; i < initial_sites.size(); ++i)
        for (const std::string& text :
             {"P" + std::to_string(i), std::string(), std::string(), std::string(), initial_sites[i]})
            archive_write_string(record, text);
    return archive_copy_bytes(record);
}

inline bytes locations_record(const std::vector<std::string>& keys = {"S"}) {
    kvl_archive record;
    archive_write_byte(record, SNAPSHOT_LOCATIONS);
    archive_write_u16(record, uint16_t(keys.size()));
    for (const std::string& key : keys) {
        archive_write_string(record, key);
        for (float value : {10.0f, 20.0f, 0.0f}) archive_write_float(record, value);
        archive_write_byte(record, 0);  // no time zone of its own
        archive_write_float(record, 0);
        archive_write_string(record, "");                // no label
        for (int skyline = 0; skyline < 2; ++skyline) {  // by day and by night: none, height and azimuth 0
            archive_write_string(record, "");
            for (float value : {0.0f, 0.0f}) archive_write_float(record, value);
        }
        archive_write_float(record, 0);  // the skylines' area
    }
    return archive_copy_bytes(record);
}

// A language of each name, its name key LANG_ and the name (none for no name), the id of its texts
// and no fonts; the current language 0.
inline bytes languages_record(const std::vector<std::string>& names = {"L"}) {
    kvl_archive record;
    archive_write_byte(record, SNAPSHOT_LANGUAGES);
    archive_write_u16(record, uint16_t(names.size()));
    for (const std::string& name : names) {
        const std::string key = name.empty() ? "" : "LANG_" + name;
        for (const std::string& text :
             {name, key, std::string("xx"), std::string("xx"), std::string(), std::string(), std::string()})
            archive_write_string(record, text);
        archive_string_vector(record, {});
    }
    archive_write_u16(record, 0);
    return archive_copy_bytes(record);
}

// By default the text of the language's name key, as every controller sets it.
inline bytes ui_strings_record(const std::vector<std::string>& items = {"LANG_L:L"}) {
    kvl_archive record;
    archive_write_byte(record, SNAPSHOT_UI_STRINGS);
    archive_string_vector(record, items);
    return archive_copy_bytes(record);
}

// One program with its landing site, one language with its name and the text of its name; no
// asterism.
inline std::vector<bytes> records() {
    return {programs_record(),
            locations_record(),
            base_orientation_record(),
            languages_record(),
            ui_strings_record(),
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

#include "net/opening_parts.h"

#include "formats/command_ids.h"
#include "formats/printable_text.h"
#include "net/location_snapshots.h"
#include "net/table_snapshots.h"
#include "script/command_types.h"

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

// The bytes of the record that ends at `end` after its tag, the record before it ending at `begin`.
kvl_archive record_body(const kvl_archive& archive, size_t begin, size_t end) {
    kvl_archive body;
    body.bytes.assign(archive.bytes.begin() + std::ptrdiff_t(begin + 1),
                      archive.bytes.begin() + std::ptrdiff_t(end));
    return body;
}

// The key of a "KEY:TEXT" item, as the interface texts take it.
void note_text_key(opening_parts& parts, const std::string& item) {
    const std::string key = item.substr(0, item.find(':'));
    const size_t first = key.find_first_not_of(" \t\""), last = key.find_last_not_of(" \t\"");
    if (first != std::string::npos) parts.texts.insert(key.substr(first, last - first + 1));
}

void note_command(opening_parts& parts, int id, kvl_archive& body) {
    const uint8_t kind = archive_read_byte(body);
    archive_read_u16(body);
    if (id == COMMAND_SET_MODE && kind == PARAM_MODE_OPTION) {
        const mode_option option = archive_read_mode_option(body);
        if (option.mode == PROGRAM) parts.program = option.value;
    } else if ((id == COMMAND_SET_STRINGS || id == COMMAND_COPY_STRINGS) && kind == PARAM_STRING_LIST) {
        for (const std::string& item : archive_read_string_list(body)) note_text_key(parts, item);
    }
}

void note_snapshot(opening_parts& parts, uint8_t tag, kvl_archive& body) {
    if (tag == SNAPSHOT_PROGRAMS) parts.programs = read_program_list(body);
    if (tag == SNAPSHOT_LANGUAGES) parts.languages = read_language_list(body);
    if (tag == SNAPSHOT_LOCATIONS) {
        parts.sites.clear();
        for (const auto& [key, site] : read_location_list(body)) parts.sites.insert(key);
    }
    if (tag == SNAPSHOT_UI_STRINGS)
        for (const std::string& item : archive_read_string_list(body)) note_text_key(parts, item);
}

// The program the opening chooses must start from a site it brings, when it names one (a program
// without sites starts where the machine stands); an opening of an older build, which chooses none,
// from a site of any of its programs.
std::string program_site_problem(const opening_parts& parts) {
    const auto has_site = [&](const kvl_program& p) {
        return p.initial_landing_site.empty() || parts.sites.count(p.initial_landing_site) > 0;
    };
    if (!parts.program) {
        for (const kvl_program& p : parts.programs)
            if (has_site(p)) return "";
        return "a program whose initial landing site is among its landing sites";
    }
    const int n = *parts.program;
    if (n < 0 || size_t(n) >= parts.programs.size())
        return "the program " + std::to_string(n) + " it chooses among its programs";
    if (has_site(parts.programs[size_t(n)])) return "";
    return "the initial landing site \"" +
           printable_text(parts.programs[size_t(n)].initial_landing_site, 80) + "\" of its program " +
           std::to_string(n) + " among its landing sites";
}

// What the parts it holds lack to run a show, one phrase each.
std::vector<std::string> show_problems(const opening_parts& parts) {
    std::vector<std::string> problems;
    if (parts.filled[SNAPSHOT_PROGRAMS] && parts.records[SNAPSHOT_LOCATIONS])
        if (std::string problem = program_site_problem(parts); !problem.empty()) problems.push_back(problem);
    // The language menus show each language by the text of its name key, which every controller sets
    // from the name whatever its data.
    std::string texts;
    for (size_t i = 0; i < parts.languages.size(); ++i) {
        const language& l = parts.languages[i];
        if (l.name.empty()) problems.push_back("the name of language " + std::to_string(i));
        if (!l.name_key.empty() && !parts.texts.count(l.name_key))
            texts += (texts.empty() ? "" : ", ") + printable_text(l.name_key, 80);
    }
    if (parts.filled[SNAPSHOT_UI_STRINGS] && !texts.empty())
        problems.push_back("the interface texts of the language names " + texts);
    return problems;
}

}  // namespace

void note_opening_archive(opening_parts& parts, const archive_reading& reading, const kvl_archive& archive) {
    size_t begin = 0;
    for (const archive_record& record : reading.records) {
        kvl_archive body = record_body(archive, begin, record.end);
        begin = record.end;
        if (record.tag == ARCHIVE_TAG_COMMAND) {
            parts.commands.insert(record.command_id);
            note_command(parts, record.command_id, body);
            continue;
        }
        parts.records.set(record.tag);
        if (record.entries > 0) parts.filled.set(record.tag);
        note_snapshot(parts, record.tag, body);
    }
}

std::string missing_opening_parts(const opening_parts& parts) {
    std::vector<std::string> missing;
    for (const required_part& part : REQUIRED_PARTS)
        if (!holds(parts, part)) missing.push_back(part.name);
    for (std::string& problem : show_problems(parts)) missing.push_back(std::move(problem));
    std::string text;
    for (const std::string& part : missing) text += (text.empty() ? "" : ", ") + part;
    return text;
}

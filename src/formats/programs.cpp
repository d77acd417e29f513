/*
 * Loads the programs that programs.dat lists. The list of definition file names is kept, and each
 * file's key-value group is turned into one kvl_program by matching its keys against two key
 * tables. The list and the programs are file-scope vectors that each writer changes under the
 * scene lock. That lock is recursive, so read_programs_dat can hold it while
 * reload_program_definitions and each read_definition take it again. Readers get a copy through
 * get_program or a direct reference through program_list.
 */
#include "formats/programs.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/dropped_records.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/key_value_groups.h"
#include "formats/list_file.h"
#include "formats/locks.h"
#include "formats/printable_text.h"

namespace {

std::vector<kvl_program> programs;
std::vector<std::string> definition_files;

struct text_key {
    const char* key;
    std::string kvl_program::*member;
};
// A text key stores its value as written, so a repeated key keeps the last one.
constexpr text_key TEXT_KEYS[] = {
    {"TITLE", &kvl_program::title},
    {"SUB_TITLE", &kvl_program::sub_title},
    {"MENU_TITLE", &kvl_program::menu_title},
    {"ROOT_MENU", &kvl_program::root_menu},
    {"INITIAL_LANDING_SITE", &kvl_program::initial_landing_site},
};

struct path_key {
    const char* key;
    std::vector<std::string> kvl_program::*member;
};
// A path key joins each value to the definition's directory and appends it, so repeated keys add
// files.
constexpr path_key PATH_KEYS[] = {
    {"MENU_FILE", &kvl_program::menu_files},
    {"COMMAND_DEF_FILE", &kvl_program::command_def_files},
    {"SELECTION_FILE", &kvl_program::selection_files},
    {"LOCATION_FILES", &kvl_program::location_files},
};

std::string program_key_list() {
    std::string list;
    // Gives "TITLE, SUB_TITLE, MENU_TITLE, ROOT_MENU, INITIAL_LANDING_SITE, MENU_FILE,
    // COMMAND_DEF_FILE, SELECTION_FILE, LOCATION_FILES"; the path loop can always add ", " because
    // the text table is not empty.
    for (const text_key& k : TEXT_KEYS) list += std::string(list.empty() ? "" : ", ") + k.key;
    for (const path_key& k : PATH_KEYS) list += std::string(", ") + k.key;
    return list;
}

// False for a line of no program key.
bool apply_line(kvl_program& program, const directory_slot& directory, const key_value& line) {
    for (const text_key& k : TEXT_KEYS) {
        if (!equal_ignoring_case(line.key, k.key)) continue;
        program.*k.member = line.value;
        return true;
    }
    for (const path_key& k : PATH_KEYS) {
        if (!equal_ignoring_case(line.key, k.key)) continue;
        (program.*k.member).push_back(make_path(directory, line.value));
        return true;
    }
    return false;
}

enum class definition_read { not_opened, no_program, loaded };

definition_read read_definition(const directory_slot& directory, std::string_view file_name,
                                std::string_view lang_id, std::string& why) {
    FILE* stream = open_named_file(make_path(directory, file_name), TEXT_FILE, why);
    if (!stream) return definition_read::not_opened;
    std::vector<key_value> lines;
    kvl_program program;
    bool defines = false;
    {
        const key_data_file_scope report(make_path(directory, file_name));
        read_key_value_group(stream, lang_id, lines);
        for (const key_value& line : lines) {
            if (apply_line(program, directory, line)) {
                defines = true;
            } else if (!line.key.empty()) {
                drop_key_data_record("line " + std::to_string(line.line) + ", \"" + line.key +
                                     "\": no program key; one of " + program_key_list() + " was expected");
            }
        }
    }
    std::fclose(stream);
    // Another kind of file named by mistake would start a program that shows nothing.
    if (!defines) {
        std::fprintf(stderr,
                     "%s defines no program (no program key in its group \"%s\"); it is left out and the "
                     "programs after it move up\n",
                     printable_text(make_path(directory, file_name), 400).c_str(),
                     printable_text(lang_id).c_str());
        return definition_read::no_program;
    }
    // Only a file that defined something reaches the list, so program indices count loaded files,
    // not listed ones.
    const std::lock_guard lock(scene_lock());
    programs.push_back(std::move(program));
    return definition_read::loaded;
}

}  // namespace

bool read_programs_dat(directory_slot directory, const std::string& lang_id, std::string* why) {
    open_failure failure;
    const std::string path = make_path(directory, "programs.dat");
    std::optional<std::vector<std::string>> names;
    {
        // Says so when the list ends inside a line.
        const key_data_file_scope cut(path);
        names = read_name_list(path, failure);
    }
    // `why` is set even when the list opened, to whatever open_named_file left in `failure`.
    if (why) *why = failure.why;
    if (!names) return false;
    // Held across the reload so that no reader sees the new name list with the old programs.
    const std::lock_guard lock(scene_lock());
    definition_files = std::move(*names);
    reload_program_definitions(directory, lang_id);
    return true;
}

bool load_program_definition(const directory_slot& directory, std::string_view file_name,
                             std::string_view lang_id, std::string& why) {
    return read_definition(directory, file_name, lang_id, why) == definition_read::loaded;
}

void reload_program_definitions(const directory_slot& directory, const std::string& lang_id) {
    const std::lock_guard lock(scene_lock());
    programs.clear();
    dropped_records missing{make_path(directory, "programs.dat"), 0, {}};
    int listed = 0;
    std::string why;
    for (const std::string& name : definition_files) {
        // Empty lines of the list are skipped and are not counted as listed, so a list of blank
        // lines ends in the no-program message.
        if (name.empty()) continue;
        ++listed;
        // Only a file that does not open is recorded here; one that opens but defines nothing has
        // already printed its own line.
        if (read_definition(directory, name, lang_id, why) == definition_read::not_opened)
            drop_record(missing, "\"" + name + "\" does not open: " + why);
    }
    if (listed == 0)
        report_file_problem(missing.file,
                            "it lists no program definition file: there is no program to start");
    else
        report_dropped_records(missing, listed);
}

kvl_program get_program(int index) {
    const std::lock_guard lock(scene_lock());
    if (programs.empty()) return {};
    // An index past either end is clamped: with three programs, 7 gives program 2 and -1 gives
    // program 0. With no programs the result is a default kvl_program.
    return programs[size_t(std::clamp(index, 0, int(programs.size()) - 1))];
}

int program_count() {
    const std::lock_guard lock(scene_lock());
    return int(programs.size());
}

std::string program_menu_key(int index) {
    return "MENU_PROGRAM_" + std::to_string(index);
}

// Returns the stored vector itself, without the lock, so what it shows changes with the next
// reload or replace_program_list.
const std::vector<kvl_program>& program_list() {
    return programs;
}

const std::vector<std::string>& program_definition_files() {
    return definition_files;
}

// Replaces only the programs; definition_files stays, so the next reload_program_definitions
// rebuilds from the file list.
void replace_program_list(std::vector<kvl_program> list) {
    const std::lock_guard lock(scene_lock());
    programs = std::move(list);
}

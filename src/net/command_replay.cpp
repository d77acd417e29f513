#include "net/command_replay.h"

#include <string>
#include <type_traits>
#include <vector>

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/programs.h"
#include "gfx/languages.h"
#include "gfx/ui_strings.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/command_limits.h"
#include "script/command_text.h"
#include "script/object_table.h"

namespace {

// The size of the table a mode without a fixed count indexes; -1 when not known.
int table_size(int mode, const table_bounds& bounds) {
    switch (mode) {
    case TARGET:
    case VIEW_TARGET:
        return bounds.objects;
    case PROGRAM:
        return bounds.programs;
    case LANGUAGE:
        return bounds.languages;
    default:
        return -1;
    }
}

// A mode of the array and a value it has; a mode bounded by a table takes an index of that table as
// the records before it leave it.
std::string mode_problem(const mode_option& option, const table_bounds& bounds) {
    if (option.mode < 0 || option.mode >= MODE_COUNT)
        return "no mode has the index " + std::to_string(option.mode);
    const int count = mode_option_counts.at(option.mode);
    if (count > 0) {
        if (option.value >= 0 && option.value < count) return {};
        return "mode " + std::to_string(option.mode) + " takes 0.." + std::to_string(count - 1) + ", not " +
               std::to_string(option.value);
    }
    const int size = table_size(option.mode, bounds);
    if (option.value >= 0 && (size < 0 || option.value < size)) return {};
    return "mode " + std::to_string(option.mode) + " takes an index of its table, " +
           (option.value < 0 ? std::string("none below 0")
            : size > 0       ? "0.." + std::to_string(size - 1) + " here"
                             : std::string("which is empty here")) +
           ", not " + std::to_string(option.value);
}

template <class T>
std::string value_problem(int id, const T& value, const table_bounds& bounds) {
    if constexpr (std::is_same_v<T, mode_option>)
        if (std::string problem = mode_problem(value, bounds); !problem.empty()) return problem;
    return command_value_problem(id, value);
}

std::string unknown_command(int kind, int id) {
    return "a command record of kind " + std::to_string(kind) + " with the id " + std::to_string(id) +
           ", which no command of this machine has";
}

// What a command of this value changes of the staged tables: most change none of them.
template <class T>
void stage(staged_tables&, int, const T&) {}

void stage(staged_tables& staged, int id, const mode_option& option) {
    if (id == COMMAND_SET_MODE && option.mode == PROGRAM) staged.program = option.value;
}

// Through the interface texts' own readers of these items; the texts record, when it comes, replaces
// what they set before it.
void stage(staged_tables& staged, int id, const std::vector<std::string>& items) {
    if (!staged.texts) return;
    if (id == COMMAND_SET_STRINGS)
        for (const std::string& item : items) set_string_item(*staged.texts, item);
    if (id == COMMAND_COPY_STRINGS)
        for (const std::string& item : items) copy_string_entry(*staged.texts, item);
}

// The command met. Subtitle windows attached to objects, and the name labels a refresh makes, are
// objects of their own: after these commands the object table may be larger than now.
void note_command(staged_tables& staged, int id) {
    staged.commands.insert(id);
    if (id == COMMAND_SET_SUBTITLE || id == COMMAND_DELETE_SUBTITLE_WINDOWS || id == COMMAND_REFRESH)
        staged.bounds.objects = -1;
}

// The record is applied only when this machine has its command and the value is one the command
// can take: what it cannot apply is named before anything of the archive runs.
template <class T>
record_apply run(int id, T value, staged_tables& staged) {
    if (!find_command_handler<T>(id)) throw record_refused(unknown_command(command_kind<T>, id));
    if (const std::string problem = value_problem(id, value, staged.bounds); !problem.empty())
        throw record_refused(command_text(id, value) + ": " + problem);
    stage(staged, id, value);
    note_command(staged, id);
    return [id, value = std::move(value)]() mutable { exec_guarded(kvl_command<T>(id, std::move(value))); };
}

}  // namespace

table_bounds current_table_bounds() {
    return {scene_object_count(), program_count(), language_count()};
}

record_apply archive_read_command(kvl_archive& archive, staged_tables& staged) {
    const uint8_t kind = archive_read_byte(archive);
    const int id = archive_read_u16(archive);
    switch (kind) {
    case PARAM_NONE:
        if (!find_no_param_handler(id)) throw record_refused(unknown_command(kind, id));
        note_command(staged, id);
        return [id] { exec_guarded(kvl_command_no_param(id)); };
    case PARAM_STRING:
        return run(id, archive_read_string(archive), staged);
    case PARAM_STRING_LIST:
        return run(id, archive_read_string_list(archive), staged);
    case PARAM_CHAR:
        return run(id, archive_read_char(archive), staged);
    case PARAM_BYTE_VECTOR:
        return run(id, archive_read_char_vector(archive), staged);
    case PARAM_INT:
        return run(id, int(archive_read_int(archive)), staged);
    case PARAM_INT64:
        return run(id, archive_read_int64(archive), staged);
    case PARAM_FLOAT:
        return run(id, archive_read_float(archive), staged);
    case PARAM_DOUBLE:
        return run(id, archive_read_double(archive), staged);
    case PARAM_VECTOR2F:
        return run(id, archive_read_vector2f(archive), staged);
    case PARAM_VECTOR2D:
        return run(id, archive_read_vector2d(archive), staged);
    case PARAM_VECTOR3F:
        return run(id, archive_read_vector3f(archive), staged);
    case PARAM_VECTOR3D:
        return run(id, archive_read_vector3d(archive), staged);
    case PARAM_QUATERNION:
        return run(id, archive_read_quaternion(archive), staged);
    case PARAM_MODE_OPTION:
        return run(id, archive_read_mode_option(archive), staged);
    case PARAM_MEDIA_FILE:
        return run(id, archive_read_media_file_info(archive), staged);
    default:
        throw record_refused("a command record of kind " + std::to_string(kind) +
                             ", which no record carries");
    }
}

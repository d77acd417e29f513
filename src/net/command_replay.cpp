#include "net/command_replay.h"

#include <string>
#include <type_traits>

#include "formats/modes.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/command_limits.h"
#include "script/command_text.h"

namespace {

// A mode of the array and a value it has; a mode bounded by a table (objects, programs, languages)
// takes any index here, since the archive may bring that table: the mode check bounds it as it is
// applied.
std::string mode_problem(const mode_option& option) {
    if (option.mode < 0 || option.mode >= MODE_COUNT)
        return "no mode has the index " + std::to_string(option.mode);
    const int count = mode_option_counts.at(option.mode);
    if (option.value >= 0 && (count == 0 || option.value < count)) return {};
    return "mode " + std::to_string(option.mode) + " takes " +
           (count > 0 ? "0.." + std::to_string(count - 1) : std::string("no value below 0")) + ", not " +
           std::to_string(option.value);
}

template <class T>
std::string value_problem(int id, const T& value) {
    if constexpr (std::is_same_v<T, mode_option>)
        if (std::string problem = mode_problem(value); !problem.empty()) return problem;
    return command_value_problem(id, value);
}

std::string unknown_command(int kind, int id) {
    return "a command record of kind " + std::to_string(kind) + " with the id " + std::to_string(id) +
           ", which no command of this machine has";
}

// The record is applied only when this machine has its command and the value is one the command
// can take: what it cannot apply is named before anything of the archive runs.
template <class T>
record_apply run(int id, T value) {
    if (!find_command_handler<T>(id)) throw record_refused(unknown_command(command_kind<T>, id));
    if (const std::string problem = value_problem(id, value); !problem.empty())
        throw record_refused(command_text(id, value) + ": " + problem);
    return [id, value = std::move(value)]() mutable { exec_guarded(kvl_command<T>(id, std::move(value))); };
}

}  // namespace

record_apply archive_read_command(kvl_archive& archive) {
    const uint8_t kind = archive_read_byte(archive);
    const int id = archive_read_u16(archive);
    switch (kind) {
    case PARAM_NONE:
        if (!find_no_param_handler(id)) throw record_refused(unknown_command(kind, id));
        return [id] { exec_guarded(kvl_command_no_param(id)); };
    case PARAM_STRING:
        return run(id, archive_read_string(archive));
    case PARAM_STRING_LIST:
        return run(id, archive_read_string_list(archive));
    case PARAM_CHAR:
        return run(id, archive_read_char(archive));
    case PARAM_BYTE_VECTOR:
        return run(id, archive_read_char_vector(archive));
    case PARAM_INT:
        return run(id, int(archive_read_int(archive)));
    case PARAM_INT64:
        return run(id, archive_read_int64(archive));
    case PARAM_FLOAT:
        return run(id, archive_read_float(archive));
    case PARAM_DOUBLE:
        return run(id, archive_read_double(archive));
    case PARAM_VECTOR2F:
        return run(id, archive_read_vector2f(archive));
    case PARAM_VECTOR2D:
        return run(id, archive_read_vector2d(archive));
    case PARAM_VECTOR3F:
        return run(id, archive_read_vector3f(archive));
    case PARAM_VECTOR3D:
        return run(id, archive_read_vector3d(archive));
    case PARAM_QUATERNION:
        return run(id, archive_read_quaternion(archive));
    case PARAM_MODE_OPTION:
        return run(id, archive_read_mode_option(archive));
    case PARAM_MEDIA_FILE:
        return run(id, archive_read_media_file_info(archive));
    default:
        throw record_refused("a command record of kind " + std::to_string(kind) +
                             ", which no record carries");
    }
}

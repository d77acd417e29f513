#include "net/command_replay.h"

#include "script/command.h"

namespace {

template <class T>
record_apply run(int id, T value) {
    return [id, value = std::move(value)]() mutable { exec_guarded(kvl_command<T>(id, std::move(value))); };
}

}  // namespace

record_apply archive_read_command(kvl_archive& archive) {
    const uint8_t kind = archive_read_byte(archive);
    const int id = archive_read_u16(archive);
    switch (kind) {
    case PARAM_NONE:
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
        return {};
    }
}

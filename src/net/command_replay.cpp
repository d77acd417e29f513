#include "net/command_replay.h"

#include "script/command.h"

namespace {

template <class T>
void run(int id, T value) {
    exec_guarded(kvl_command<T>(id, std::move(value)));
}

}  // namespace

bool archive_read_command(kvl_archive& archive) {
    const uint8_t kind = archive_read_byte(archive);
    const int id = archive_read_u16(archive);
    switch (kind) {
    case PARAM_NONE:
        exec_guarded(kvl_command_no_param(id));
        break;
    case PARAM_STRING:
        run(id, archive_read_string(archive));
        break;
    case PARAM_STRING_LIST:
        run(id, archive_read_string_list(archive));
        break;
    case PARAM_CHAR:
        run(id, archive_read_char(archive));
        break;
    case PARAM_BYTE_VECTOR:
        run(id, archive_read_char_vector(archive));
        break;
    case PARAM_INT:
        run(id, int(archive_read_int(archive)));
        break;
    case PARAM_INT64:
        run(id, archive_read_int64(archive));
        break;
    case PARAM_FLOAT:
        run(id, archive_read_float(archive));
        break;
    case PARAM_DOUBLE:
        run(id, archive_read_double(archive));
        break;
    case PARAM_VECTOR2F:
        run(id, archive_read_vector2f(archive));
        break;
    case PARAM_VECTOR2D:
        run(id, archive_read_vector2d(archive));
        break;
    case PARAM_VECTOR3F:
        run(id, archive_read_vector3f(archive));
        break;
    case PARAM_VECTOR3D:
        run(id, archive_read_vector3d(archive));
        break;
    case PARAM_QUATERNION:
        run(id, archive_read_quaternion(archive));
        break;
    case PARAM_MODE_OPTION:
        run(id, archive_read_mode_option(archive));
        break;
    case PARAM_MEDIA_FILE:
        run(id, archive_read_media_file_info(archive));
        break;
    default:
        return false;
    }
    return true;
}

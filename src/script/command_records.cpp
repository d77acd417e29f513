/*
 * Decides whether a command run on the controller is mirrored to the display machines, and whether
 * that happens before or after its handler. It then encodes the command as a record and appends it
 * to the send queue. Each record is a tag byte, a kind byte, a 16-bit command id and, for commands
 * with a parameter, the value written by the overload for its type. Timing comes from fixed id
 * lists per value type, with special cases for parameterless commands and mode options. Machines
 * not in the controller role send nothing, and a command whose id or value does not fit is
 * reported on stderr.
 */
#include "script/command_records.h"

#include <algorithm>
#include <cstdio>

#include "formats/command_ids.h"
#include "formats/send_queue.h"
#include "formats/settings.h"

namespace {

// Int commands in this list are recorded after their handler; an int command not listed is not
// recorded.
constexpr int INT_RECORDED_IDS[] = {
    COMMAND_ENTER_SUBMODE,    COMMAND_RETURN_TO_SUBMODE,  COMMAND_SET_TITLE_PAGE,
    COMMAND_OPEN_3D_CHART,    COMMAND_OPEN_MEDIA_ITEM,    COMMAND_LOAD_TEXT_FILES,
    COMMAND_SELECT_MENU_ITEM, COMMAND_SET_ANIMATION_KIND, COMMAND_SET_COUNTDOWN_TOTAL,
    COMMAND_COUNTDOWN_STEP,
};
// The same rule for commands with a single string value.
constexpr int STRING_RECORDED_IDS[] = {
    COMMAND_CLEAR_KEY_GROUP,  COMMAND_ADD_SELECTION,    COMMAND_REMOVE_SELECTION,
    COMMAND_TOGGLE_SELECTION, COMMAND_SET_LANDING_SITE,
};
// The switch commands are absent: the switch handlers send the whole switch array instead.
constexpr int STRING_LIST_RECORDED_IDS[] = {
    COMMAND_SET_KEY_GROUP,
    COMMAND_ADD_KEY_GROUP,
    COMMAND_REMOVE_KEY_GROUP,
    COMMAND_TOGGLE_KEY_GROUP,
    COMMAND_COPY_KEY_GROUP,
    COMMAND_ADD_SELECTIONS,
    COMMAND_REMOVE_SELECTIONS,
    COMMAND_TOGGLE_SELECTIONS,
    COMMAND_SET_STRINGS,
    COMMAND_COPY_STRINGS,
    COMMAND_SET_COLORS,
    COMMAND_SET_PLACE,
    COMMAND_SET_ALL_PLACES,
    COMMAND_REMOVE_PLACES,
    COMMAND_DEF_ASTERISM_COLLECTION,
    COMMAND_SET_SUBTITLE,
    COMMAND_DELETE_SUBTITLE_WINDOWS,
    COMMAND_SET_TRANSITION_PARAMS,
    COMMAND_SET_PLANETARIUM_VIEW,
};

// A linear lookup: a listed id gets after_handler, and any other id gets never.
template <size_t N>
record_timing after_if_listed(const int (&ids)[N], int id) {
    return std::ranges::find(ids, id) != std::end(ids) ? record_timing::after_handler : record_timing::never;
}

// Variable-size values return their writer's result, because they can fail to fit a record.
bool write_command_value(kvl_archive& a, const std::string& v) {
    return archive_write_string(a, v);
}
bool write_command_value(kvl_archive& a, const std::vector<std::string>& v) {
    return archive_string_vector(a, v);
}
bool write_command_value(kvl_archive& a, const std::vector<char>& v) {
    return archive_write_char_vector(a, v);
}
bool write_command_value(kvl_archive& a, const media_file_info& v) {
    return archive_write_media_file_info(a, v);
}

// The fixed-size values always fit.
#define KVL_FIXED_VALUE(T, writer)                                                                           \
    bool write_command_value(kvl_archive& a, const T& v) {                                                   \
        writer(a, v);                                                                                        \
        return true;                                                                                         \
    }
// Each use defines an overload that calls the writer, ignores anything it returns, and reports
// success.
KVL_FIXED_VALUE(char, archive_write_byte)
KVL_FIXED_VALUE(int, archive_write_int)
KVL_FIXED_VALUE(int64_t, archive_write_int64)
KVL_FIXED_VALUE(float, archive_write_float)
KVL_FIXED_VALUE(double, archive_write_double)
KVL_FIXED_VALUE(vector2<float>, archive_write_vector2f)
KVL_FIXED_VALUE(vector2<double>, archive_write_vector2d)
KVL_FIXED_VALUE(vector3<float>, archive_write_vector3f)
KVL_FIXED_VALUE(vector3<double>, archive_write_vector3d)
KVL_FIXED_VALUE(quaternion<double>, archive_write_quaternion)
KVL_FIXED_VALUE(mode_option, archive_write_mode_option)
#undef KVL_FIXED_VALUE

bool write_record_head(kvl_archive& record, int kind, int id) {
    // The id is stored in 16 bits, so ids outside 0 to 65535 are refused before any byte is
    // written; 70000 would otherwise wrap to 4464.
    if (id < 0 || id > 0xFFFF) return false;
    archive_write_byte(record, COMMAND_RECORD_TAG);
    // The kind is the value's parameter-type code (PARAM_NONE for parameterless commands),
    // narrowed to one byte.
    archive_write_byte(record, uint8_t(kind));
    archive_write_u16(record, uint16_t(id));
    return true;
}

bool sends_records() {
    // Only the controller role sends records; on any other machine the send functions return at
    // once.
    return current_machine_role() == machine_role::controller;
}

void report_unsent(int id) {
    std::fprintf(stderr,
                 "Command %d not sent to the display machines: its id or value does not fit a record\n", id);
}

}  // namespace

record_timing no_param_record_timing(int id) {
    // Parameterless commands are recorded after their handler by default. SetModesToDefault and
    // LandingTakeoff are not recorded, and MenuBack is recorded before its handler runs.
    switch (id) {
    case COMMAND_SET_MODES_TO_DEFAULT:
    case COMMAND_LANDING_TAKEOFF:
        return record_timing::never;
    case COMMAND_MENU_BACK:
        return record_timing::before_handler;
    default:
        return record_timing::after_handler;
    }
}

record_timing record_timing_of(int id, int) {
    return after_if_listed(INT_RECORDED_IDS, id);
}

record_timing record_timing_of(int id, const std::string&) {
    return after_if_listed(STRING_RECORDED_IDS, id);
}

record_timing record_timing_of(int id, const std::vector<std::string>&) {
    return after_if_listed(STRING_LIST_RECORDED_IDS, id);
}

record_timing record_timing_of(int, const mode_option& option) {
    // PROGRAM mode changes are recorded before the handler. Display-mode changes are recorded only
    // for the normal, dome-master and equirectangular values. Every other mode change is recorded
    // after the handler.
    if (option.mode == PROGRAM) return record_timing::before_handler;
    const bool shared_display_mode = option.value == MODE_DISPLAY_NORMAL ||
                                     option.value == MODE_DISPLAY_DOME_MASTER ||
                                     option.value == MODE_DISPLAY_EQUIRECTANGULAR;
    if (option.mode == MODE_DISPMODE && !shared_display_mode) return record_timing::never;
    return record_timing::after_handler;
}

bool build_no_param_record(kvl_archive& record, int id) {
    return write_record_head(record, PARAM_NONE, id);
}

template <class T>
requires recorded_value<T>
bool build_command_record(kvl_archive& record, int id, const T& value) {
    // The archive may already hold earlier bytes, so on failure only this record's bytes, from
    // start onward, are cut.
    const size_t start = record.bytes.size();
    if (write_record_head(record, command_kind<T>, id) && write_command_value(record, value)) return true;
    record.bytes.resize(start);  // each writer that refuses writes nothing; the head goes too
    return false;
}

void send_no_param_command(int id) {
    if (!sends_records()) return;
    kvl_archive record;
    // report_unsent returns void, so this line reports and returns without queuing anything.
    if (!build_no_param_record(record, id)) return report_unsent(id);
    append_to_send_queue(record);
}

template <class T>
requires recorded_value<T>
void send_command_record(int id, const T& value) {
    if (!sends_records()) return;
    // A fresh archive is made for each command, so each queued record holds exactly one command.
    kvl_archive record;
    if (!build_command_record(record, id, value)) return report_unsent(id);
    append_to_send_queue(record);
}

// These explicit instantiations let other files call the templates defined here, but only for the
// listed value types.
#define KVL_RECORDED_TYPE(T)                                                                                 \
    template bool build_command_record<T>(kvl_archive&, int, const T&);                                      \
    template void send_command_record<T>(int, const T&);
KVL_RECORDED_TYPE(std::string)
KVL_RECORDED_TYPE(std::vector<std::string>)
KVL_RECORDED_TYPE(char)
KVL_RECORDED_TYPE(std::vector<char>)
KVL_RECORDED_TYPE(int)
KVL_RECORDED_TYPE(int64_t)
KVL_RECORDED_TYPE(float)
KVL_RECORDED_TYPE(double)
KVL_RECORDED_TYPE(vector2<float>)
KVL_RECORDED_TYPE(vector2<double>)
KVL_RECORDED_TYPE(vector3<float>)
KVL_RECORDED_TYPE(vector3<double>)
KVL_RECORDED_TYPE(quaternion<double>)
KVL_RECORDED_TYPE(mode_option)
KVL_RECORDED_TYPE(media_file_info)
#undef KVL_RECORDED_TYPE

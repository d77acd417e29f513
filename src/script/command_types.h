#pragma once
// The parameter types of commands and the values they carry. Codes 0 to 19 are also the kind byte of
// a command record; codes 20 to 39 are script forms, which name how a script argument is read and
// which command it builds.
#include <cstdint>
#include <string>
#include <vector>

#include "core/quaternion.h"
#include "core/vector.h"
#include "formats/media_file_info.h"
#include "formats/modes.h"

enum command_param_type : int {
    PARAM_NONE = 0,
    PARAM_STRING = 1,
    PARAM_STRING_LIST = 2,
    PARAM_PAIR_LIST = 3,  // never recorded
    PARAM_CHAR = 4,
    PARAM_BYTE_VECTOR = 5,
    PARAM_INT = 6,
    PARAM_INT64 = 7,
    PARAM_FLOAT = 8,
    PARAM_DOUBLE = 10,
    PARAM_VECTOR2F = 11,
    PARAM_VECTOR2D = 12,
    PARAM_VECTOR3F = 13,
    PARAM_VECTOR3D = 14,
    PARAM_QUATERNION = 15,
    PARAM_MODE_OPTION = 16,
    PARAM_TIME_OF_DAY = 17,  // never recorded: recorded as the double COMMAND_SET_TIME it issues
    PARAM_DATE = 18,         // likewise
    PARAM_MEDIA_FILE = 19,
    PARAM_KEYWORD = 20,           // a general keyword: an int command
    PARAM_TARGET_NAME = 21,       // an object: TARGET mode option, or the int COMMAND_CHANGE_TARGET
    PARAM_VIEW_TARGET_NAME = 22,  // an object: VIEW_TARGET mode option, or the int COMMAND_CHANGE_VIEW_TARGET
    PARAM_DATE_TIME = 23,         // date, time and zone: the double COMMAND_SET_TIME
    PARAM_SCALE = 24,             // a scale preset or a number: a double command
    PARAM_JD_UT = 25,             // a JD in UT: the double COMMAND_SET_TIME
    // A value keyword of one mode: a mode option (26 + mode index; FONT_SIZE is 39).
    PARAM_MODE_MAIN = 26,
    PARAM_MODE_DISPMODE = 28,
    PARAM_MODE_TIME_STEP = 29,
    PARAM_MODE_ATMOSPHERE = 30,
    PARAM_MODE_ZOOM = 31,
    PARAM_MODE_TOPO_ZOOM = 32,
    PARAM_MODE_LANDING = 33,
    PARAM_MODE_STAR_MARK = 34,
    PARAM_MODE_MILKYWAY = 35,
    PARAM_MODE_VIEW_TARGET_MODE = 36,
    PARAM_MODE_VIEW_UP_DIRECTION = 37,
    PARAM_MODE_FONT_SIZE = 39,
};

struct kvl_prm_pair {
    std::string key;
    std::string value;
    bool operator==(const kvl_prm_pair&) const = default;
};

struct kvl_time_prm {
    int hour = 0;
    int minute = 0;
    double second = 0;
};

struct kvl_date_prm {
    int year = 0;
    int month = 0;
    int day = 0;
};

// The kind byte of each value type, which is its parameter type code.
template <class T>
inline constexpr int command_kind = -1;
template <>
inline constexpr int command_kind<std::string> = PARAM_STRING;
template <>
inline constexpr int command_kind<std::vector<std::string>> = PARAM_STRING_LIST;
template <>
inline constexpr int command_kind<std::vector<kvl_prm_pair>> = PARAM_PAIR_LIST;
template <>
inline constexpr int command_kind<char> = PARAM_CHAR;
template <>
inline constexpr int command_kind<std::vector<char>> = PARAM_BYTE_VECTOR;
template <>
inline constexpr int command_kind<int> = PARAM_INT;
template <>
inline constexpr int command_kind<int64_t> = PARAM_INT64;
template <>
inline constexpr int command_kind<float> = PARAM_FLOAT;
template <>
inline constexpr int command_kind<double> = PARAM_DOUBLE;
template <>
inline constexpr int command_kind<vector2<float>> = PARAM_VECTOR2F;
template <>
inline constexpr int command_kind<vector2<double>> = PARAM_VECTOR2D;
template <>
inline constexpr int command_kind<vector3<float>> = PARAM_VECTOR3F;
template <>
inline constexpr int command_kind<vector3<double>> = PARAM_VECTOR3D;
template <>
inline constexpr int command_kind<quaternion<double>> = PARAM_QUATERNION;
template <>
inline constexpr int command_kind<mode_option> = PARAM_MODE_OPTION;
template <>
inline constexpr int command_kind<kvl_time_prm> = PARAM_TIME_OF_DAY;
template <>
inline constexpr int command_kind<kvl_date_prm> = PARAM_DATE;
template <>
inline constexpr int command_kind<media_file_info> = PARAM_MEDIA_FILE;

// The parameter list, the time of day and the date never write a record of their own.
template <class T>
concept recorded_value = command_kind<T>
>= 0 &&
    command_kind<T> != PARAM_PAIR_LIST&& command_kind<T> != PARAM_TIME_OF_DAY&& command_kind<T> != PARAM_DATE;

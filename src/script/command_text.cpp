/*
 * Formats a command as its script name and its value as text, for report lines. The name comes
 * from the command table by id, preferring the row whose parameter type equals the value's kind;
 * the value is turned into text by type and passed through printable_text. The template is defined
 * only here, so only the types instantiated at the end can be used.
 */
#include "script/command_text.h"

#include <cstdio>
#include <type_traits>

#include "formats/printable_text.h"
#include "script/command_table.h"

namespace {

std::string number(double value) {
    char text[32];
    // %.10g keeps ten significant digits: a float 0.1 widened to double prints as 0.1000000015,
    // and 1e12 as 1e+12.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

template <class T>
std::string value_text(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        std::string text;
        // Items joined by ", "; an empty list gives "".
        for (const std::string& item : value) text += (text.empty() ? "" : ", ") + item;
        return text;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return number(double(value));
    } else if constexpr (std::is_same_v<T, vector2<float>> || std::is_same_v<T, vector2<double>>) {
        return number(value.x) + ", " + number(value.y);
    } else if constexpr (std::is_same_v<T, vector3<float>> || std::is_same_v<T, vector3<double>>) {
        return number(value.x) + ", " + number(value.y) + ", " + number(value.z);
    } else if constexpr (std::is_same_v<T, quaternion<double>>) {
        return number(value.w) + ", " + number(value.x) + ", " + number(value.y) + ", " + number(value.z);
    } else if constexpr (std::is_same_v<T, mode_option>) {
        return std::to_string(value.mode) + ", " + std::to_string(value.value);
    } else if constexpr (std::is_same_v<T, kvl_time_prm>) {
        // No zero padding: 12 hours, 5 minutes and 30 seconds give 12:5:30.
        return std::to_string(value.hour) + ":" + std::to_string(value.minute) + ":" + number(value.second);
    } else if constexpr (std::is_same_v<T, kvl_date_prm>) {
        return std::to_string(value.year) + "/" + std::to_string(value.month) + "/" +
               std::to_string(value.day);
    } else {
        // The pair list, the byte vector and the media file all land here.
        return "...";
    }
}

}  // namespace

std::string command_name_of(int id, int param_type) {
    const command_bind* first = nullptr;
    for (const command_bind& row : command_table) {
        if (row.command_id != id) continue;
        // A row with the value's own kind wins at once. Instantiated kinds are codes up to 19, so
        // rows with script forms (20 and up) never match here and can be picked only as the first
        // row of the id.
        if (row.param_type == param_type) return std::string(row.name);
        if (!first) first = &row;
    }
    return first ? std::string(first->name) : "command " + std::to_string(id);
}

template <class T>
std::string command_text(int id, const T& value) {
    return command_name_of(id, command_kind<T>) + "(" + printable_text(value_text(value)) + ")";
}

template std::string command_text(int, const std::string&);
template std::string command_text(int, const std::vector<std::string>&);
template std::string command_text(int, const std::vector<kvl_prm_pair>&);
template std::string command_text(int, const char&);
template std::string command_text(int, const std::vector<char>&);
template std::string command_text(int, const int&);
template std::string command_text(int, const int64_t&);
template std::string command_text(int, const float&);
template std::string command_text(int, const double&);
template std::string command_text(int, const vector2<float>&);
template std::string command_text(int, const vector2<double>&);
template std::string command_text(int, const vector3<float>&);
template std::string command_text(int, const vector3<double>&);
template std::string command_text(int, const quaternion<double>&);
template std::string command_text(int, const mode_option&);
template std::string command_text(int, const kvl_time_prm&);
template std::string command_text(int, const kvl_date_prm&);
template std::string command_text(int, const media_file_info&);

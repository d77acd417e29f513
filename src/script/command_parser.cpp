#include "script/command_parser.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/time_scales.h"
#include "formats/key_data.h"
#include "script/argument_converters.h"
#include "script/command_builder.h"
#include "script/keywords.h"
#include "script/object_table.h"
#include "script/text_helpers.h"

namespace {

using command_ptr = std::shared_ptr<kvl_command_base>;

std::vector<kvl_prm_pair> parse_pair_list(std::string_view text) {
    std::vector<kvl_prm_pair> pairs;
    for (const std::string& item : split_key_value(text, ",", TRIM_SET)) {
        std::vector<std::string> parts = split_key_value(item, ":", TRIM_SET);
        if (parts.size() >= 2 && !parts[0].empty())
            pairs.push_back({std::move(parts[0]), std::move(parts[1])});
    }
    return pairs;
}

int parse_object_index(std::string_view key) {
    const int index = find_object_index(std::string(key));
    if (index < 0) throw std::invalid_argument("");
    return index;
}

// A general keyword is taken as a scale preset, which sets ten times its distance; anything else,
// and a keyword whose value is no preset, is read as a number.
double parse_scale(std::string_view text) {
    const auto& keywords = general_keywords.entries;
    const auto found = std::ranges::find(keywords, text, &kvl_bind_entry<int>::keyword);
    if (found != keywords.end() && found->value >= 0 && found->value < SCALE_PRESET_COUNT)
        return scale_preset_distance(found->value);
    return parse_double_prm(text);
}

// A JD in UT whose TT is still a number.
double parse_jd_ut(std::string_view text) {
    const double jd = parse_double_prm(text);
    if (!std::isfinite(jd_ut_to_tt(jd))) throw std::invalid_argument("");
    return jd;
}

command_ptr build_from_text(const command_bind& row, std::string_view text, bool in_sequence) {
    switch (row.param_type) {
    case PARAM_NONE:
        return build_command(row);
    case PARAM_STRING:
        return build_command(row, std::string(text));
    case PARAM_STRING_LIST:
        return build_command(row, split_key_value(text, ",", TRIM_SET));
    case PARAM_PAIR_LIST:
        return build_command(row, parse_pair_list(text));
    case PARAM_INT:
        return build_command(row, parse_int(text));
    case PARAM_FLOAT:
        return build_command(row, parse_float_e(text));
    case PARAM_DOUBLE:
        return build_command(row, parse_double_prm(text));
    case PARAM_VECTOR2F:
        return build_command(row, parse_vector2f_prm(text));
    case PARAM_VECTOR2D:
        return build_command(row, parse_vector2d_prm(text));
    case PARAM_VECTOR3D:
        return build_command(row, parse_vector3d_prm(text));
    case PARAM_QUATERNION:
        return build_command(row, parse_quaternion_prm(text));
    case PARAM_MODE_OPTION:
        return build_command(row, parse_mode_option_prm(text));
    case PARAM_TIME_OF_DAY:
        return build_command(row, parse_time_prm(text));
    case PARAM_DATE:
        return build_command(row, parse_date_prm(text));
    case PARAM_KEYWORD:
        return build_command(row, general_keywords.get_value(text));
    case PARAM_TARGET_NAME:
    case PARAM_VIEW_TARGET_NAME:
        return build_command(row, parse_object_index(text), in_sequence);
    case PARAM_DATE_TIME:
        return build_command(row, parse_date_time_prm(text));
    case PARAM_SCALE:
        return build_command(row, parse_scale(text));
    case PARAM_JD_UT:
        return build_command(row, parse_jd_ut(text));
    default:
        // The keyword of one mode; the types without a script form throw here.
        return build_command(row, mode_keyword_value(mode_of_param_type(row.param_type), text));
    }
}

}  // namespace

void parse_command_line(kvl_command_set& set, const command_bind& row, std::string_view arguments,
                        bool in_sequence) {
    set.commands.push_back(build_from_text(row, arguments, in_sequence));
}

void parse_command_into_set(kvl_command_set& set, std::string_view name, std::string_view arguments,
                            bool in_sequence) {
    const command_bind* row = find_command_bind(name);
    if (!row) return;
    try {
        parse_command_line(set, *row, arguments, in_sequence);
    } catch (const std::invalid_argument&) {
    }
}

#include "solar/spacecraft_definition.h"

#include "formats/key_data.h"
#include "formats/number_reader.h"

namespace {

int parse_origin(const std::string& value) {
    if (equal_ignoring_case(value, "SUN")) return ORIGIN_SUN;
    if (equal_ignoring_case(value, "EARTH")) return ORIGIN_EARTH;
    return ORIGIN_BARYCENTRE;
}

// Empty pieces count, so "1,,2" is three pieces of which one does not parse.
bool parse_offset(const std::string& value, vector3<float>& offset) {
    std::vector<std::string> pieces(1);
    for (char c : value) {
        if (c == ',')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    vector3<float> v;
    if (pieces.size() != 3 || !read_whole_number(pieces[0], v.x) || !read_whole_number(pieces[1], v.y) ||
        !read_whole_number(pieces[2], v.z))
        return false;
    offset = v;
    return true;
}

}  // namespace

std::string last_value(const std::vector<key_value>& lines, const char* key) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!equal_ignoring_case(line->key, key)) continue;
        std::string value = line->value;
        if (!value.empty() && value.back() == '\r') value.pop_back();
        return trim(value, TRIM_SET);
    }
    return {};
}

bool parse_spacecraft_definition(const std::vector<key_value>& lines, spacecraft_definition& d) {
    d.key = last_value(lines, "KEY");
    d.model_file = last_value(lines, "MODEL");
    d.trajectory_file = last_value(lines, "TRAJECTORY");
    d.scale_given = read_whole_number(last_value(lines, "SCALE"), d.scale);
    if (!d.scale_given) d.scale = 1;
    d.origin = parse_origin(last_value(lines, "ORIGIN"));
    d.offset_given = parse_offset(last_value(lines, "OFFSET"), d.offset);
    return !d.key.empty() && !d.model_file.empty() && !d.trajectory_file.empty();
}

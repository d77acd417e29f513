/*
 * Turns a definition's default-group entries into a spacecraft_definition, looking each key up
 * without regard to case, so the last entry wins, and stripping a trailing CR and TRIM_SET
 * characters. SCALE falls back to 1 and OFFSET to no offset when missing or unparsable, and a
 * present but unparsable value records its line and message. ORIGIN falls back to the barycentre.
 */
#include "solar/spacecraft_definition.h"

#include "formats/key_data.h"
#include "formats/number_reader.h"
#include "formats/printable_text.h"

namespace {

// Any other value, the empty one included, gives the barycentre with no problem recorded.
int parse_origin(const std::string& value) {
    if (equal_ignoring_case(value, "SUN")) return ORIGIN_SUN;
    if (equal_ignoring_case(value, "EARTH")) return ORIGIN_EARTH;
    return ORIGIN_BARYCENTRE;
}

// Empty pieces count, so "1,,2" is three pieces of which one does not parse.
bool parse_offset(const std::string& value, vector3<float>& offset) {
    // Starts with one piece, so "5" is one piece and fails, "1,2,3" gives three, and an empty
    // value gives one empty piece; on failure offset keeps its value.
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

// Walks backwards so the first match is the last entry.
const key_value* last_entry(const std::vector<key_value>& lines, const char* key) {
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        if (equal_ignoring_case(line->key, key)) return &*line;
    return nullptr;
}

std::string last_value(const std::vector<key_value>& lines, const char* key) {
    const key_value* entry = last_entry(lines, key);
    if (!entry) return {};
    std::string value = entry->value;
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return trim(value, TRIM_SET);
}

bool parse_spacecraft_definition(const std::vector<key_value>& lines, spacecraft_definition& d) {
    d.key = last_value(lines, "KEY");
    d.model_file = last_value(lines, "MODEL");
    d.trajectory_file = last_value(lines, "TRAJECTORY");
    const std::string scale = last_value(lines, "SCALE");
    d.scale_given = read_whole_number(scale, d.scale);
    if (!d.scale_given) d.scale = 1;
    // A non-empty value means an entry exists, so last_entry finds one here.
    if (!d.scale_given && !scale.empty())
        d.problems.push_back({last_entry(lines, "SCALE")->line,
                              "SCALE: " + printable_text(scale, 60) + ": a number was expected; 1 is used"});
    d.origin = parse_origin(last_value(lines, "ORIGIN"));
    const std::string offset = last_value(lines, "OFFSET");
    d.offset_given = parse_offset(offset, d.offset);
    if (!d.offset_given && !offset.empty())
        d.problems.push_back(
            {last_entry(lines, "OFFSET")->line,
             "OFFSET: " + printable_text(offset, 60) +
                 ": three numbers x, y, z separated by commas were expected; the model is not moved"});
    // Only KEY, MODEL and TRAJECTORY decide usability; SCALE and OFFSET problems do not.
    return !d.key.empty() && !d.model_file.empty() && !d.trajectory_file.empty();
}

/*
 * Sorts the lines of key/value group files into groups. parse_key_value_line classifies each line
 * as an entry, a header or end of file. One reader files every keyed entry under its header's
 * kind; the other keeps only the entries of groups whose bracket name list selects a wanted name.
 * Outside a selected group, read_next_group_header sees each line whole, so a header holding a
 * colon is a header there but an entry inside a group.
 */
#include "formats/key_value_groups.h"

#include <algorithm>

#include "formats/key_data.h"
#include "formats/printable_text.h"

namespace {

// An empty list selects every name; "default" or an empty bracket header leaves the list empty.
bool selects(const std::vector<std::string>& names, std::string_view wanted) {
    return names.empty() || std::find(names.begin(), names.end(), wanted) != names.end();
}

}  // namespace

void key_value_groups::add_key_value(const group_key_info& header, const key_value& line) {
    if (header.type == 0)
        square_groups[header.name].push_back(line);
    else if (header.type == 1)
        angle_groups[header.name].push_back(line);
}

int read_key_value_groups(FILE* stream, key_value_groups& groups) {
    group_key_info current{0, "default"};
    key_value line;
    group_key_info header;
    for (int number = 1;; ++number) {
        const group_line kind = parse_key_value_line(stream, line, header);
        if (kind == group_line::end_of_file) return 1;
        line.line = number;
        if (kind == group_line::header)
            current = std::move(header);
        else if (!line.key.empty())
            groups.add_key_value(current, line);
    }
}

int read_key_value_group(FILE* stream, std::string_view wanted_name, std::vector<key_value>& lines) {
    lines.clear();
    std::vector<std::string> names;
    bool in_group = true;
    key_value line;
    group_key_info header;
    for (int number = 1;; ++number) {
        const group_line kind =
            in_group ? parse_key_value_line(stream, line, header) : read_next_group_header(stream, names);
        if (kind == group_line::end_of_file) return 1;
        line.line = number;
        if (in_group && kind == group_line::entry) {
            lines.push_back(line);
        } else if (kind == group_line::header) {
            // An empty header met inside a group changes nothing.
            if (in_group && !line.key.empty()) parse_group_name_list(line.key, names);
            // Inside a group, any header, "<...>" included, replaces the name list. With wanted
            // "Mars", "[mars]" gives false because names match exactly, while "[Venus, DEFAULT]"
            // gives true.
            in_group = selects(names, wanted_name);
        }
    }
}

group_line parse_key_value_line(FILE* stream, key_value& line, group_key_info& header) {
    std::string text;
    if (!read_text_line(stream, text)) return group_line::end_of_file;
    // A line that is not text is reported and then read as a blank line.
    if (!is_text_line(text)) {
        drop_line_not_text(text);
        text.clear();
    }
    // Example: "A: b: c" splits into "A", " b" and " c", and the value is rejoined as "b: c". The
    // split drops quotes, so `A: "x:y"` gives two parts and the value x:y.
    const std::vector<std::string> parts = split_quoted(strip_line_comment(text), ":");
    line.value.clear();
    line.no_colon = parts.size() < 2;
    if (parts.size() >= 2) {
        line.key = trim(parts[0], TRIM_SET);
        std::string value = parts[1];
        for (size_t i = 2; i < parts.size(); ++i) value += ":" + parts[i];
        line.value = trim(value, TRIM_SET);
        return group_line::entry;
    }
    line.key = trim(parts[0], TRIM_SET);
    if (line.key.empty() || group_header_type(line.key) < 0) return group_line::entry;
    header = parse_group_header(line.key);
    line.key = header.name;
    return group_line::header;
}

group_line read_next_group_header(FILE* stream, std::vector<std::string>& names) {
    std::string text;
    if (!read_text_line(stream, text)) return group_line::end_of_file;
    if (!is_text_line(text)) {
        drop_line_not_text(text);
        return group_line::entry;
    }
    const std::string trimmed = trim(strip_line_comment(text), TRIM_SET);
    if (trimmed.empty()) return group_line::entry;
    const group_key_info header = parse_group_header(trimmed);
    if (header.type < 0) return group_line::entry;
    if (header.type == 0) parse_group_name_list(header.name, names);
    return group_line::header;
}

group_key_info parse_group_header(std::string_view trimmed_line) {
    if (trimmed_line.empty()) return {};
    const int type = group_header_type(trimmed_line);
    if (type < 0) return {};
    // Drops one bracket at each end; group_header_type has ensured a size of at least 2, so "[]"
    // gives an empty name.
    return {type, std::string(trimmed_line.substr(1, trimmed_line.size() - 2))};
}

int group_header_type(std::string_view trimmed_line) {
    if (trimmed_line.size() < 2) return -1;
    if (trimmed_line.front() == '[' && trimmed_line.back() == ']') return 0;
    if (trimmed_line.front() == '<' && trimmed_line.back() == '>') return 1;
    return -1;
}

void parse_group_name_list(std::string_view header_name, std::vector<std::string>& names) {
    std::vector<std::string> parts = split_quoted(header_name, ",");
    trim_all(parts, TRIM_SET);
    names.clear();
    for (std::string& part : parts) {
        if (part.empty()) continue;
        // "Mars, DEFAULT" drops Mars too and returns an empty list; "A,,B" gives A and B, since
        // empty parts are skipped.
        if (equal_ignoring_case(part, "default")) {
            names.clear();
            return;
        }
        names.push_back(std::move(part));
    }
}

#pragma once
// Key/value group files: "KEY: value" lines, where the value is the whole rest of the line, grouped
// under "[name]" or "<name>" header lines. Program definitions, string tables, spacecraft
// definitions, menu files and the window configuration share this format.
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct key_value {
    std::string key;        // before the first colon outside double quotes; quotes removed, trimmed
    std::string value;      // the rest, further colons kept; empty for a line without a colon
    int line = 0;           // its number in the file (1 the first), for the lines that report it
    bool no_colon = false;  // a line of text without a colon outside quotes

    bool operator==(const key_value& other) const { return key == other.key && value == other.value; }
};

struct group_key_info {
    int type = -1;     // 0 "[name]", 1 "<name>", -1 no header
    std::string name;  // between the brackets as written, not trimmed
};

struct key_value_groups {
    // Byte-ordered maps from group name to its lines in file order; the two kinds never mix.
    std::map<std::string, std::vector<key_value>> square_groups;
    std::map<std::string, std::vector<key_value>> angle_groups;

    // A header of another type than 0 or 1 is ignored.
    void add_key_value(const group_key_info& header, const key_value& line);
};

enum class group_line { end_of_file, entry, header };

// Every group of the file; lines before the first header belong to the square group "default".
// Always 1.
int read_key_value_groups(FILE* stream, key_value_groups& groups);
// The lines that apply to `wanted_name`: those before any header and those of the groups whose
// name list holds it (exactly) or "default" (in any case). Blank lines of a selected group give
// entries with an empty key. Always 1.
int read_key_value_group(FILE* stream, std::string_view wanted_name, std::vector<key_value>& lines);

// One line: an entry (a key/value line, or a blank one with key and value empty) or a header,
// whose name then also stands in the key. A header holding a colon outside quotes is an entry.
group_line parse_key_value_line(FILE* stream, key_value& line, group_key_info& header);
// One line seen whole, colons included: a "[...]" header replaces `names` with its name list; a
// "<...>" header leaves them; anything else is an entry.
group_line read_next_group_header(FILE* stream, std::vector<std::string>& names);

group_key_info parse_group_header(std::string_view trimmed_line);
int group_header_type(std::string_view trimmed_line);
// The names that a header "A, B" selects; "default" among them, or no name at all, selects every
// name and leaves the list empty.
void parse_group_name_list(std::string_view header_name, std::vector<std::string>& names);

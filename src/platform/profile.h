#pragma once
// Files in the Windows profile format: "[Section]" lines, each followed by "Key=Value" lines. Reads
// follow the Windows calls: section and key names compare without regard to ASCII case, the first
// section and the first key of a name win, values are trimmed and lose one pair of surrounding
// quotes, and a missing file, section or key gives the caller's default.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct profile_entry {
    std::string key;
    std::string value;
    int line = 0;  // 1-based, in the text parsed
};

struct profile_section {
    std::string name;
    std::vector<profile_entry> entries;
    int line = 0;  // of its "[Section]" line
};

struct profile_file {
    std::vector<profile_section> sections;
    // Lines that are none of a section, a "Key=Value" line, a comment and a blank line, or a
    // "Key=Value" line before any section: a damaged file. Windows passes over them; so do the reads.
    std::vector<int> damaged_lines;
    // The last line has no line end: the file may be cut short.
    bool ends_inside_a_line = false;
};

// The text of a settings file (formats/settings_file.h reads it through the one opener). A UTF-8 or
// UTF-16 byte-order mark and the CR of CR LF line ends are accepted; lines starting with ";" are
// comments; a value keeps everything after "=", a ";" included.
profile_file parse_profile(std::string_view text);

// Null when the section or the key is absent.
const std::string* profile_find(const profile_file& file, std::string_view section, std::string_view key);
const profile_entry* profile_find_entry(const profile_file& file, std::string_view section,
                                        std::string_view key);
// The value, or the default when absent, cut to buffer_size - 1 bytes like a fixed Windows buffer.
std::string profile_get_string(const profile_file& file, std::string_view section, std::string_view key,
                               std::string_view default_value, size_t buffer_size);
// An optional sign and the leading decimal digits ("-5 px" gives -5, saturated to the int range);
// the default when the key is absent or its value starts without a digit.
int profile_get_int(const profile_file& file, std::string_view section, std::string_view key,
                    int default_value);

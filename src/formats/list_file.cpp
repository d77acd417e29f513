/*
 * Reads a name list one line at a time through read_text_line, keeping every line, empty ones too,
 * unless it starts with "%"; a file that fails to open gives nullopt.
 */
#include "formats/list_file.h"

#include "formats/key_data.h"

std::optional<std::vector<std::string>> read_name_list(const std::string& path, open_failure& failure) {
    const unique_file stream(open_named_file(path, TEXT_FILE, failure));
    if (!stream) return std::nullopt;
    std::vector<std::string> names;
    std::string line;
    while (read_text_line(stream.get(), line))
        if (line.empty() || line.front() != '%') names.push_back(line);
    return names;
}

#include "formats/key_data.h"

#include <stdio.h>

#include <cstdlib>

namespace {

struct line_buffer {
    char* data = nullptr;
    size_t capacity = 0;
    ~line_buffer() { std::free(data); }
};

// The parts of the next line that splits into at least two, and that line as read.
std::vector<std::string> next_split_line(FILE* stream, std::string_view separators, std::string_view trim_set,
                                         std::string& line) {
    while (read_text_line(stream, line)) {
        std::vector<std::string> parts = split_quoted(strip_line_comment(line), separators);
        if (parts.size() < 2) continue;
        trim_all(parts, trim_set);
        return parts;
    }
    return {};
}

// Values of continuation lines: each line is split at commas only, and one that ends with a comma
// announces another.
void read_continuation(FILE* stream, std::vector<std::string>& values) {
    std::string line;
    for (;;) {
        std::vector<std::string> parts = next_split_line(stream, ",", TRIM_SET, line);
        if (parts.empty()) return;
        const bool another = parts.back().empty();
        if (another) parts.pop_back();
        for (std::string& part : parts) values.push_back(std::move(part));
        if (!another) return;
    }
}

}  // namespace

bool read_text_line(FILE* stream, std::string& line) {
    thread_local line_buffer buffer;
    const ssize_t length = getline(&buffer.data, &buffer.capacity, stream);
    if (length < 0) return false;
    size_t size = size_t(length);
    if (size > 0 && buffer.data[size - 1] == '\n') --size;
    line.assign(buffer.data, size);
    return true;
}

key_data read_key_data(FILE* stream) {
    std::string line;
    for (;;) {
        std::vector<std::string> parts = next_split_line(stream, ":", TRIM_SET, line);
        if (parts.empty()) return {};
        if (parts.size() != 2 || parts[0].empty()) {
            std::fprintf(stderr, "Skipped a malformed record line: %.120s\n", line.c_str());
            continue;
        }
        key_data record;
        record.key = std::move(parts[0]);
        if (!parts[1].empty()) {
            record.values = split_quoted(parts[1], ",");
            trim_all(record.values, TRIM_SET);
            if (!record.values.back().empty()) return record;
            record.values.pop_back();
        }
        read_continuation(stream, record.values);
        return record;
    }
}

std::vector<std::string> read_split_line(FILE* stream, std::string_view separators,
                                         std::string_view trim_set) {
    std::string line;
    return next_split_line(stream, separators, trim_set, line);
}

std::vector<std::string> split_quoted(std::string_view text, std::string_view separators) {
    bool is_separator[256] = {};
    for (char c : separators) is_separator[static_cast<unsigned char>(c)] = true;
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    size_t run = 0;  // start of the ordinary characters not yet appended
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && (quoted || !is_separator[static_cast<unsigned char>(c)])) continue;
        current.append(text.substr(run, i - run));
        run = i + 1;
        if (c == '"') {
            quoted = !quoted;
        } else {
            parts.push_back(std::move(current));
            current.clear();
        }
    }
    current.append(text.substr(run));
    parts.push_back(std::move(current));
    return parts;
}

std::string trim(std::string_view text, std::string_view set) {
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(set) - first + 1));
}

void trim_all(std::vector<std::string>& parts, std::string_view set) {
    for (std::string& part : parts) part = trim(part, set);
}

std::string_view strip_line_comment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line[i] == '/' && line[i + 1] == '/')
            return line.substr(0, i);
    }
    return line;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

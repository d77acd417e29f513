#include "formats/key_data.h"

#include <stdio.h>

#include <algorithm>
#include <cstdlib>

#include "formats/printable_text.h"

namespace {

struct char_set {
    bool has[256] = {};
    constexpr explicit char_set(std::string_view chars) {
        for (char c : chars) add(c);
    }
    constexpr void add(char c) { has[static_cast<unsigned char>(c)] = true; }
    constexpr bool operator()(char c) const { return has[static_cast<unsigned char>(c)]; }
};

// The separators, and every character that needs more than a copy while a line is split.
struct line_splitter {
    char_set separators, special;
    constexpr explicit line_splitter(std::string_view chars) : separators(chars), special(chars) {
        special.add('"');
        special.add('/');
    }
};

constexpr char_set trim_chars(TRIM_SET);
constexpr line_splitter at_colons(":");
constexpr line_splitter at_commas(",");

struct span {
    size_t begin, end;
};

// One per thread and reused from line to line, so that a line costs no allocation once the
// buffers have grown: the line as read, its text without quotes and comment, and its parts.
struct line_parts {
    char* line = nullptr;
    size_t line_capacity = 0;
    size_t length = 0;
    std::string text;
    std::vector<span> parts;

    line_parts() = default;
    line_parts(const line_parts&) = delete;
    line_parts& operator=(const line_parts&) = delete;
    ~line_parts() { std::free(line); }

    std::string_view part(size_t i) const {
        return {text.data() + parts[i].begin, parts[i].end - parts[i].begin};
    }
};

line_parts& scratch() {
    thread_local line_parts parts;
    return parts;
}

void note_line_without_end();
void count_line();

bool read_line(FILE* stream, line_parts& p) {
    const ssize_t length = getline(&p.line, &p.line_capacity, stream);
    if (length < 0) return false;
    count_line();
    p.length = size_t(length);
    if (p.length > 0 && p.line[p.length - 1] == '\n')
        --p.length;
    else
        note_line_without_end();
    return true;
}

// split_quoted(strip_line_comment(line)) in one pass: both keep the same inside-quotes flag.
void split_line(line_parts& p, const line_splitter& splitter) {
    if (p.text.size() < p.length) p.text.resize(p.length);
    char* out = p.text.data();
    const char* in = p.line;
    const size_t n = p.length;
    p.parts.clear();
    size_t written = 0, start = 0;
    bool quoted = false;
    for (size_t i = 0; i < n; ++i) {
        const char c = in[i];
        if (!splitter.special(c)) {
            out[written++] = c;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (quoted) {
            out[written++] = c;
        } else if (c == '/' && i + 1 < n && in[i + 1] == '/') {
            break;
        } else if (splitter.separators(c)) {
            p.parts.push_back({start, written});
            start = written;
        } else {
            out[written++] = c;
        }
    }
    p.parts.push_back({start, written});
}

std::string_view trimmed(std::string_view text, const char_set& set) {
    size_t begin = 0, end = text.size();
    while (begin < end && set(text[begin])) ++begin;
    while (end > begin && set(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The trimmed parts of the next line that splits into at least two; false at end of file. With
// `count_junk`, a line passed over that is not text is dropped and counted.
bool next_split_line(FILE* stream, line_parts& p, const line_splitter& splitter, const char_set& trim_set,
                     bool count_junk = false) {
    while (read_line(stream, p)) {
        split_line(p, splitter);
        if (p.parts.size() < 2) {
            if (count_junk && !is_text_line({p.line, p.length})) drop_line_not_text({p.line, p.length});
            continue;
        }
        for (span& s : p.parts) {
            while (s.begin < s.end && trim_set(p.text[s.begin])) ++s.begin;
            while (s.end > s.begin && trim_set(p.text[s.end - 1])) --s.end;
        }
        return true;
    }
    return false;
}

// Writes values over the strings a record already holds, so that their storage is reused; the
// list is cut to what was written when the writer goes.
class value_writer {
  public:
    explicit value_writer(std::vector<std::string>& values) : values_(values) {}
    value_writer(const value_writer&) = delete;
    value_writer& operator=(const value_writer&) = delete;
    ~value_writer() { values_.resize(count_); }

    void add(std::string_view value) {
        if (count_ < values_.size())
            values_[count_].assign(value.data(), value.size());
        else
            values_.emplace_back(value);
        ++count_;
    }
    bool last_is_empty() const { return count_ > 0 && values_[count_ - 1].empty(); }
    void drop_last() { --count_; }

  private:
    std::vector<std::string>& values_;
    size_t count_ = 0;
};

// The colon split has already dropped the quotes, so a comma always separates.
void add_comma_values(std::string_view text, value_writer& values) {
    for (;;) {
        const size_t comma = text.find(',');
        values.add(trimmed(text.substr(0, comma), trim_chars));
        if (comma == std::string_view::npos) return;
        text.remove_prefix(comma + 1);
    }
}

// Values of continuation lines: each line is split at commas only, and one that ends with a comma
// announces another.
void read_continuation(FILE* stream, line_parts& p, value_writer& values) {
    for (;;) {
        if (!next_split_line(stream, p, at_commas, trim_chars, true)) return;
        if (!is_text_line({p.line, p.length})) {
            drop_line_not_text({p.line, p.length});
            return;
        }
        size_t count = p.parts.size();
        const bool another = p.part(count - 1).empty();
        if (another) --count;
        for (size_t i = 0; i < count; ++i) values.add(p.part(i));
        if (!another) return;
    }
}

}  // namespace

namespace {

thread_local key_data_file_scope* current_file_scope = nullptr;

// Only the last line of a file can lack its line end: a text file cut inside a line.
void note_line_without_end() {
    if (current_file_scope) current_file_scope->cut_inside_a_line = true;
}

void count_line() {
    if (current_file_scope) ++current_file_scope->lines;
}

}  // namespace

void drop_key_data_record(std::string_view what) {
    if (current_file_scope)
        drop_record(current_file_scope->records, what.substr(0, 2 * PRINTABLE_TEXT_LIMIT));
    else
        std::fprintf(stderr, "Skipped %s\n", printable_text(what, 120).c_str());
}

void drop_line_not_text(std::string_view line) {
    drop_key_data_record("the line \"" + std::string(line.substr(0, 200)) + "\", which is not text");
}

key_data_file_scope::key_data_file_scope(std::string path, std::string empty_means)
    : records{std::move(path), 0, {}}, empty_means(std::move(empty_means)), outer(current_file_scope) {
    current_file_scope = this;
}

key_data_file_scope::~key_data_file_scope() {
    current_file_scope = outer;
    if (cut_inside_a_line)
        report_file_problem(records.file,
                            "ends inside a line (its last line has no line end): it may be cut short");
    if (!report_dropped_records(records) && read == 0 && !empty_means.empty())
        report_file_problem(records.file, "holds no record: " + empty_means);
}

bool read_text_line(FILE* stream, std::string& line) {
    line_parts& p = scratch();
    if (!read_line(stream, p)) return false;
    line.assign(p.line, p.length);
    return true;
}

key_data read_key_data(FILE* stream) {
    key_data record;
    read_key_data(stream, record);
    return record;
}

bool read_key_data(FILE* stream, key_data& record) {
    line_parts& p = scratch();
    value_writer values(record.values);
    for (;;) {
        if (!next_split_line(stream, p, at_colons, trim_chars, true)) {
            record.key.clear();
            return false;
        }
        if (p.parts.size() == 2 && !p.part(0).empty() && is_text_line({p.line, p.length})) break;
        drop_key_data_record("the malformed line \"" + std::string(p.line, std::min<size_t>(p.length, 200)) +
                             "\"");
    }
    record.key.assign(p.part(0));
    record.line = current_file_scope ? current_file_scope->lines : 0;
    if (current_file_scope) ++current_file_scope->read;
    if (const std::string_view value_text = p.part(1); !value_text.empty()) {
        add_comma_values(value_text, values);
        if (!values.last_is_empty()) return true;
        values.drop_last();
    }
    read_continuation(stream, p, values);
    return true;
}

std::vector<std::string> read_split_line(FILE* stream, std::string_view separators,
                                         std::string_view trim_set) {
    line_parts& p = scratch();
    if (!next_split_line(stream, p, line_splitter(separators), char_set(trim_set))) return {};
    std::vector<std::string> parts;
    parts.reserve(p.parts.size());
    for (size_t i = 0; i < p.parts.size(); ++i) parts.emplace_back(p.part(i));
    return parts;
}

std::vector<std::string> split_quoted(std::string_view text, std::string_view separators) {
    const char_set is_separator(separators);
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    size_t run = 0;  // start of the ordinary characters not yet appended
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"' && (quoted || !is_separator(c))) continue;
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

#include "formats/key_data.h"

#include <algorithm>
#include <cstring>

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

// Lines are read in pieces of at most PIECE - 1 bytes, so that no more of a line is held than its
// reader keeps.
constexpr size_t PIECE = 4096;

// fgets gives no length, and a line may hold NUL bytes: the PIECE bytes it is given are all '\n', so
// the first '\n' is either the line's end (fgets' NUL follows it) or the first byte fgets left alone.
struct piece_read {
    bool read = false;     // false at end of file
    bool more = false;     // the line goes on in the next piece
    bool newline = false;  // the piece ends the line with its newline
    size_t length = 0;     // bytes of the line in the piece
    size_t written() const { return std::min(PIECE, length + (newline ? 2 : 1)); }
};

piece_read read_piece(FILE* stream, char* bytes) {
    if (!std::fgets(bytes, int(PIECE), stream)) {
        // On an error fgets may have written anything.
        if (std::ferror(stream)) std::memset(bytes, '\n', PIECE);
        return {};
    }
    const char* found = static_cast<const char*>(std::memchr(bytes, '\n', PIECE));
    const bool newline = found && found + 1 < bytes + PIECE && found[1] == '\0';
    const size_t length = !found ? PIECE - 1 : size_t(found - bytes) - (newline ? 0 : 1);
    return {true, !newline && length == PIECE - 1, newline, length};
}

// A piece of each thread for the lines that are copied out or dropped: the bytes a read wrote are set
// back at once, so that no byte of a file stays here. Plain thread-locals, so that a read pays no
// check of their construction.
thread_local char piece_bytes[PIECE];
thread_local bool piece_ready = false;

// One piece, appended to `line` while that holds fewer than `keep` bytes.
piece_read copy_piece(FILE* stream, std::string& line, size_t keep) {
    if (!piece_ready) std::memset(piece_bytes, '\n', PIECE), piece_ready = true;
    const piece_read piece = read_piece(stream, piece_bytes);
    if (!piece.read) return piece;
    if (line.size() < keep) line.append(piece_bytes, std::min(piece.length, keep - line.size()));
    std::memset(piece_bytes, '\n', piece.written());
    return piece;
}

// The next line without its newline, of which the first `keep` bytes are kept and the rest read and
// dropped; false at end of file.
bool copy_line(FILE* stream, std::string& line, size_t keep, bool& newline) {
    line.clear();
    piece_read piece = copy_piece(stream, line, keep);
    if (!piece.read) return false;
    while (piece.more) piece = copy_piece(stream, line, keep);
    newline = piece.newline;
    return true;
}

// A line read where it stays: every byte of `bytes` past what the last line wrote is '\n'.
struct line_buffer {
    std::string bytes;
    size_t length = 0;   // of the line
    size_t written = 0;  // bytes the last line wrote
    std::string_view view() const { return {bytes.data(), length}; }
};

// Reads a line into `b`, in place while it holds fewer than `keep` bytes; the rest of a longer one is
// read and dropped. False at end of file.
bool read_line_in_place(FILE* stream, line_buffer& b, size_t keep, bool& newline) {
    std::memset(b.bytes.data(), '\n', b.written);
    b.length = b.written = 0;
    piece_read piece;
    bool any = false;
    do {
        if (b.length >= keep) {
            std::string dropped;
            const bool rest = copy_line(stream, dropped, 0, newline);
            return any || rest;
        }
        if (b.bytes.size() < b.length + PIECE)
            b.bytes.resize(std::max(b.length + PIECE, 2 * b.bytes.size()), '\n');
        piece = read_piece(stream, b.bytes.data() + b.length);
        if (!piece.read) break;
        any = true;
        b.written = b.length + piece.written();
        b.length += piece.length;
    } while (piece.more);
    newline = piece.newline;
    return any;
}

}  // namespace

// The buffers of one file's lines, reused from line to line so that a line costs no allocation once
// they have grown: the line as read, its text without quotes and comment, and its parts.
struct key_data_scratch {
    line_buffer line;
    std::string text;
    std::vector<span> parts;

    std::string_view part(size_t i) const {
        return {text.data() + parts[i].begin, parts[i].end - parts[i].begin};
    }
};

namespace {

thread_local key_data_file_scope* current_file_scope = nullptr;

// Only the last line of a file can lack its line end: a text file cut inside a line.
void note_line_without_end() {
    if (current_file_scope) current_file_scope->cut_inside_a_line = true;
}

void count_line() {
    if (current_file_scope) ++current_file_scope->lines;
}

// The scope's buffers, else a reader's own for the one call.
template <class Read>
auto with_scratch(Read read) {
    if (current_file_scope) return read(*current_file_scope->scratch);
    key_data_scratch own;
    return read(own);
}

enum class line_kind { end_of_file, line, too_long };

void drop_long_line(std::string_view start, size_t longest) {
    const std::string where =
        current_file_scope ? "line " + std::to_string(current_file_scope->lines) : "a line";
    drop_key_data_record(line_too_long(where, longest) + ": \"" + std::string(start.substr(0, 60)) + "\"");
}

// A line longer than the scope allows is named, and only its first bytes were held.
line_kind read_line(FILE* stream, key_data_scratch& p) {
    const size_t longest = current_file_scope ? current_file_scope->longest_line : SIZE_MAX;
    bool newline = false;
    if (!read_line_in_place(stream, p.line, longest == SIZE_MAX ? longest : longest + 1, newline))
        return line_kind::end_of_file;
    count_line();
    if (!newline) note_line_without_end();
    if (p.line.length <= longest) return line_kind::line;
    drop_long_line(p.line.view(), longest);
    return line_kind::too_long;
}

// split_quoted(strip_line_comment(line)) in one pass: both keep the same inside-quotes flag.
void split_line(key_data_scratch& p, const line_splitter& splitter) {
    const size_t n = p.line.length;
    if (p.text.size() < n) p.text.resize(n);
    char* out = p.text.data();
    const char* in = p.line.bytes.data();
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
// `count_junk`, a line passed over that is not text is dropped and counted. A line too long is passed
// over, or with `stop_at_long` ends the reading as the end of file does.
bool next_split_line(FILE* stream, key_data_scratch& p, const line_splitter& splitter,
                     const char_set& trim_set, bool count_junk = false, bool stop_at_long = false) {
    for (line_kind kind; (kind = read_line(stream, p)) != line_kind::end_of_file;) {
        if (kind == line_kind::too_long) {
            if (stop_at_long) return false;
            continue;
        }
        split_line(p, splitter);
        if (p.parts.size() < 2) {
            if (count_junk && !is_text_line(p.line.view())) drop_line_not_text(p.line.view());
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
// announces another. A line too long ends the record.
void read_continuation(FILE* stream, key_data_scratch& p, value_writer& values) {
    for (;;) {
        if (!next_split_line(stream, p, at_commas, trim_chars, true, true)) return;
        if (!is_text_line(p.line.view())) {
            drop_line_not_text(p.line.view());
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

std::string line_too_long(std::string_view where, size_t longest) {
    return std::string(where) + ", longer than the " + std::to_string(longest) +
           " bytes a line of this file may hold";
}

void drop_key_data_record(std::string_view what) {
    if (current_file_scope)
        drop_record(current_file_scope->records, what.substr(0, 2 * PRINTABLE_TEXT_LIMIT));
    else
        std::fprintf(stderr, "Skipped %s\n", printable_text(what, 120).c_str());
}

void drop_line_not_text(std::string_view line) {
    drop_key_data_record("the line \"" + std::string(line.substr(0, 200)) + "\", which is not text");
}

key_data_file_scope::key_data_file_scope(std::string path, std::string empty_means, size_t longest_line)
    : records{std::move(path), 0, {}}, empty_means(std::move(empty_means)), longest_line(longest_line),
      scratch(std::make_unique<key_data_scratch>()), outer(current_file_scope) {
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

bool read_text_line(FILE* stream, std::string& line, size_t longest) {
    bool newline = false;
    if (!copy_line(stream, line, longest == SIZE_MAX ? longest : longest + 1, newline)) return false;
    count_line();
    if (!newline) note_line_without_end();
    return true;
}

key_data read_key_data(FILE* stream) {
    key_data record;
    read_key_data(stream, record);
    return record;
}

bool read_key_data(FILE* stream, key_data& record) {
    return with_scratch([&](key_data_scratch& p) {
        value_writer values(record.values);
        for (;;) {
            if (!next_split_line(stream, p, at_colons, trim_chars, true)) {
                record.key.clear();
                return false;
            }
            if (p.parts.size() == 2 && !p.part(0).empty() && is_text_line(p.line.view())) break;
            drop_key_data_record("the malformed line \"" + std::string(p.line.view().substr(0, 200)) + "\"");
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
    });
}

std::vector<std::string> read_split_line(FILE* stream, std::string_view separators,
                                         std::string_view trim_set) {
    return with_scratch([&](key_data_scratch& p) {
        std::vector<std::string> parts;
        if (!next_split_line(stream, p, line_splitter(separators), char_set(trim_set))) return parts;
        parts.reserve(p.parts.size());
        for (size_t i = 0; i < p.parts.size(); ++i) parts.emplace_back(p.part(i));
        return parts;
    });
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

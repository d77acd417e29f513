#pragma once
// Key:value record files ("KEY : v1, v2", a trailing comma continuing the values on the next line)
// and the text helpers that the other text readers share: comments cut at "//" outside double
// quotes, quote-aware splitting and trimming.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/dropped_records.h"

inline constexpr std::string_view TRIM_SET = " \t\n";

// The longest lines of the data set's text catalogues; a longer one is no record of its file, and
// is named and passed over without being held whole.
// A line of one or two numbers.
inline constexpr size_t NUMBER_LINE_LIMIT = 4096;
// A record of a key and numbers, or of a key with one file name (a path, at most 4096 bytes): the
// rest is room for blanks and comments.
inline constexpr size_t RECORD_LINE_LIMIT = 16 << 10;
// A record of many values, two of them file names.
inline constexpr size_t LONG_RECORD_LINE_LIMIT = 64 << 10;
// "<where>, longer than the <longest> bytes a line of this file may hold", `where` such as "line 9".
std::string line_too_long(std::string_view where, size_t longest);

struct key_data {
    std::string key;  // empty: end of file
    std::vector<std::string> values;
    int line = 0;  // of its key, counted from 1 while a key_data_file_scope lives; else 0
};

// The next line, without its newline; false at end of file. Of a line longer than `longest` bytes
// only the first longest + 1 are kept (the caller sees it by its size) and the rest is read in pieces
// and dropped. Thread-safe; nothing of the line is held but in `line`.
bool read_text_line(FILE* stream, std::string& line, size_t longest = SIZE_MAX);

// The next record. A malformed record line (more than one colon outside quotes, or no key before
// the colon), or one longer than the scope's `longest_line`, is skipped, so an empty key means end of file
// only; it is reported on stderr, printed safely: counted for the file of the key_data_file_scope alive on
// this thread, else by itself.
key_data read_key_data(FILE* stream);
// While one lives, the lines read_key_data skips on this thread, and the records its readers drop,
// are counted for `path`, and its end writes one line for them all (the count and the first); scopes
// nest, the innermost counts.
// With `empty_means` given, a file of no record at all gets a line too: "<path>: holds no record:
// <empty_means>". A line longer than `longest_line` is passed over without being held whole (within a
// record's continuation it ends the record). The buffers of its lines are the scope's, and go with it.
struct key_data_scratch;
struct key_data_file_scope {
    explicit key_data_file_scope(std::string path, std::string empty_means = {},
                                 size_t longest_line = SIZE_MAX);
    ~key_data_file_scope();
    key_data_file_scope(const key_data_file_scope&) = delete;
    key_data_file_scope& operator=(const key_data_file_scope&) = delete;
    dropped_records records;
    int read = 0;   // records read_key_data gave
    int lines = 0;  // lines read on this thread
    std::string empty_means;
    // A line read on this thread ended without its line end: the end of the scope says the file may
    // be cut short.
    bool cut_inside_a_line = false;
    size_t longest_line;
    std::unique_ptr<key_data_scratch> scratch;
    key_data_file_scope* outer = nullptr;
};
// A record a reader drops, described by `what` ("the record KEY: its fault"): counted in the scope
// alive on this thread, else reported by itself, printed safely.
void drop_key_data_record(std::string_view what);
// The same for a line that is not text (is_text_line), shown by its first 200 bytes.
void drop_line_not_text(std::string_view line);
// The same into `record`, reusing the strings it holds: a loop that passes one record makes no heap
// allocation per line or per value once its buffers have grown. False (and an empty key) at end of file.
bool read_key_data(FILE* stream, key_data& record);
// The trimmed parts of the next line that splits into at least two; empty at end of file.
std::vector<std::string> read_split_line(FILE* stream, std::string_view separators,
                                         std::string_view trim_set);
// k separators outside double quotes give k + 1 parts; the quotes themselves are dropped.
std::vector<std::string> split_quoted(std::string_view text, std::string_view separators);
std::string trim(std::string_view text, std::string_view set);
void trim_all(std::vector<std::string>& parts, std::string_view set);
// The line up to its first "//" outside double quotes.
std::string_view strip_line_comment(std::string_view line);
// Equal when only the case of ASCII letters differs.
bool equal_ignoring_case(std::string_view a, std::string_view b);

#pragma once
// A damaged data file gets one line on stderr however many of its records are dropped: the file,
// the number dropped, and the first of them, printed safely. Readers count here as they go and
// report once, at the end of the file.
#include <string>
#include <string_view>

struct dropped_records {
    std::string file;
    int dropped = 0;
    std::string first;  // where and what the first dropped record was, as read
};

// Counted; the first one's description is kept.
void drop_record(dropped_records& records, std::string_view what);
// The line, when any record was dropped: "<file>: <n> record(s) dropped[ of <total>]; the first: <what>".
// `total` below 0 leaves the total out. True when a line was written.
bool report_dropped_records(const dropped_records& records, int total = -1);
// One line about a whole file: "<file>: <what>", the file name printed safely.
void report_file_problem(std::string_view file, std::string_view what);

/*
 * Counts a file's dropped records and prints one summary line for them, with the file name and the
 * first record's text passed through printable_text.
 */
#include "formats/dropped_records.h"

#include <cstdio>

#include "formats/printable_text.h"

void drop_record(dropped_records& records, std::string_view what) {
    // The post-increment tests the old count, so only the first call stores its description; later
    // calls just count.
    if (records.dropped++ == 0) records.first = what;
}

bool report_dropped_records(const dropped_records& records, int total) {
    if (records.dropped == 0) return false;
    const std::string of = total >= 0 ? " of " + std::to_string(total) : "";
    std::fprintf(stderr, "%s: %d record%s dropped%s; the first: %s\n",
                 printable_text(records.file, 400).c_str(), records.dropped, records.dropped == 1 ? "" : "s",
                 of.c_str(), printable_text(records.first, 2 * PRINTABLE_TEXT_LIMIT).c_str());
    return true;
}

void report_file_problem(std::string_view file, std::string_view what) {
    std::fprintf(stderr, "%s: %.*s\n", printable_text(file, 400).c_str(), int(what.size()), what.data());
}

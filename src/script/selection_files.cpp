/*
 * Reads selection files line by line into the selection set and owns the atomic flag that tells
 * update_selection_flags the set needs refreshing.
 */
#include "script/selection_files.h"

#include <atomic>

#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/printable_text.h"
#include "formats/programs.h"
#include "script/selection.h"

namespace {

// Set by selection changes on any thread, cleared once the change is handled; atomic.
std::atomic<bool> selection_changed_flag{false};

}  // namespace

bool read_selection_file(FILE* stream) {
    int keys = 0;
    std::string line;
    while (read_text_line(stream, line)) {
        if (!is_text_line(line)) {
            drop_line_not_text(line);
            continue;
        }
        const std::string key = trim(strip_line_comment(line), TRIM_SET);
        if (key.empty()) continue;
        insert_selection_key(key);
        // Marked for each key, since insert_selection_key leaves the mark to its caller.
        mark_selection_changed();
        ++keys;
    }
    return keys > 0;
}

bool read_selection_file_path(const std::string& path) {
    std::string why;
    FILE* stream = open_named_file(path, TEXT_FILE, why);
    if (!stream) {
        report_unopened(path, why, "its objects are not offered for selection");
        return false;
    }
    // The return below reports only that the file opened; a file naming no key still returns true
    // after its report.
    bool named = false;
    {
        const key_data_file_scope report(path);
        named = read_selection_file(stream);
    }
    if (!named) report_file_problem(path, "names no object: none is offered for selection from it");
    std::fclose(stream);
    return true;
}

void load_selection_files(const kvl_program& program, const directory_slot& programs) {
    if (program.selection_files.empty()) {
        // Used only when the program lists no files; a listed set replaces the default entirely.
        read_selection_file_path(make_path(programs, "selection.dat"));
        return;
    }
    for (const std::string& path : program.selection_files) read_selection_file_path(path);
}

void clear_selection_changed() {
    selection_changed_flag = false;
}

void mark_selection_changed() {
    selection_changed_flag = true;
}

bool selection_changed() {
    return selection_changed_flag;
}

bool take_selection_changed() {
    // exchange reads and clears in one step, so a mark set by another thread between a separate
    // read and clear is not lost.
    return selection_changed_flag.exchange(false);
}

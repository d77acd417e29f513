#pragma once
// Files that Kovalu writes are written whole or not at all: a full disk, a read-only directory or a
// writer that gives up never leaves a cut-off file in place of a good one.
#include <cstdio>
#include <functional>
#include <string>

// `write` fills a new file in the directory of `path` (UTF-8, "\" taken as "/"); only when it returns
// true and the file was flushed to the disk and closed without error does the new file take the
// place of `path`. Otherwise the new file is removed, `path` stays as it was and `failure` says why:
// the system's reason ("No space left on device") when the stream failed, else the text of the
// std::exception `write` threw. Any other exception of `write` passes on, after the new file was
// removed.
bool replace_file(const std::string& path, const std::function<bool(FILE*)>& write, std::string& failure);

// The new files that a run killed while it wrote left in `directory` ("<file>.<pid>-<n>.tmp" of a
// process that no longer exists) are removed, with one line on stderr when there were any; their
// count. Files of live processes, and every other name, are left alone.
int remove_leftover_new_files(const std::string& directory);

// A file that could not be saved and why; an empty path when nothing failed.
struct unsaved_file {
    std::string path;
    std::string reason;
};

// The one line on stderr for a file that could not be saved: "<what> could not be saved to <path>:
// <failure>".
void report_unsaved(const std::string& what, const std::string& path, const std::string& failure);

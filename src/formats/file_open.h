#pragma once
// Every file named by a UTF-8 path is opened here.
#include <cstdio>
#include <memory>
#include <string>

// Opens `path` (strict UTF-8; "\" is taken as "/") with a C mode string ("rb", "rt", "wb", "wt").
// Text-mode reading turns CRLF into LF. A stream that begins with a UTF-8 byte-order mark is left
// after it. Null for an invalid path or mode, a directory, or a failed open.
FILE* fopen_utf8(const char* path, const char* mode);

// A text-mode reader, as fopen_utf8 "rt" gives, of the regular file at `path` only, never waiting
// to open it: a FIFO, a device or a folder is refused, and so is a file of more than `limit` bytes;
// of a file that grows while it is read, no more than `limit` bytes are read. Null when it fails to
// open, with errno set as fopen sets it, or when it is refused, with `refused` saying why as the
// words that follow "<path>: " ("it is a FIFO, not a file of text"); `refused` is "" otherwise.
FILE* fopen_regular_text(const char* path, size_t limit, std::string& refused);

struct file_closer {
    void operator()(FILE* file) const { fclose(file); }
};
using unique_file = std::unique_ptr<FILE, file_closer>;

// The one line for a data file that cannot be opened: "Cannot open <path>: <lacking>", where
// `lacking` says what will be missing from the sky.
void report_unopened(const std::string& path, const char* lacking);

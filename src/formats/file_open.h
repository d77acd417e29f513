#pragma once
// Every file named by a UTF-8 path is opened here.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// Opens `path` (strict UTF-8; "\" is taken as "/") with a C mode string ("rb", "rt", "wb", "wt").
// Text-mode reading turns CRLF into LF. A stream that begins with a UTF-8 byte-order mark is left
// after it. Null for an invalid path or mode, a directory, or a failed open.
FILE* fopen_utf8(const char* path, const char* mode);

// What may be read of a file that a command, a program or a data file names: whatever such a name
// leads to, a FIFO or a device among them, must neither stop the show nor fill the memory.
struct file_kind {
    const char* noun;  // what the file should be, for the refusal: "a file of text"
    size_t limit;      // bytes: a larger file is refused, and no more is read of one that grows
    bool text;         // read as fopen_utf8 "rt" reads, else as "rb"
};
// Command files, place and asterism files, media descriptions, menus, programs, location and
// selection lists: far more than any of them holds, and little to keep in memory.
inline constexpr file_kind TEXT_FILE{"a file of text", size_t(4) << 20, true};
// A model's geometry (OBJ): a detailed spacecraft runs to tens of megabytes.
inline constexpr file_kind MODEL_FILE{"a model", size_t(256) << 20, true};
// A picture of any format, a large uncompressed texture among them, and a trajectory's records.
inline constexpr file_kind PICTURE_FILE{"a picture", size_t(256) << 20, false};
inline constexpr file_kind TRAJECTORY_FILE{"a trajectory", size_t(256) << 20, false};
// Streamed by its decoder, a movie or a sound of any length is read only as it plays.
inline constexpr file_kind MEDIA_FILE{"a movie or sound file", SIZE_MAX, false};
// A font, read by FreeType as it needs it: a whole CJK collection runs to tens of megabytes.
inline constexpr file_kind FONT_FILE{"a font", size_t(256) << 20, false};
// The settings file, taken as bytes: it may be UTF-16.
inline constexpr file_kind SETTINGS_FILE{"a settings file", size_t(4) << 20, false};
// The data set's catalogues, text or binary, and its maps (of the galaxy, the sky's light, the
// rings, the topography): the largest here, the Milky Way map, holds 16 MB; a full-size survey,
// minor-body list or topography a few hundred.
inline constexpr file_kind CATALOGUE_FILE{"a catalogue", size_t(1) << 30, true};
inline constexpr file_kind BINARY_CATALOGUE_FILE{"a catalogue", size_t(1) << 30, false};
inline constexpr file_kind DATA_MAP_FILE{"a map", size_t(1) << 30, false};

// The one opener of the files that commands, programs and data files name: a reader of the regular
// file at `path` (strict UTF-8; "\" is taken as "/"), never waiting to open it. A FIFO, a device or
// a folder is refused, and so is a file of more than `kind.limit` bytes; of a file that grows while
// it is read, no more than the limit is read. Null when it does not open or is refused, with `why`
// saying so as the words that follow "<path>: " ("it is a FIFO, not a file of text", "No such file
// or directory") and errno as the failing call left it (ENOENT when nothing is there), or 0 for a
// refusal; `why` is "" otherwise.
FILE* open_named_file(const std::string& path, const file_kind& kind, std::string& why);
// The whole of such a file; null, with `why` and errno as open_named_file leaves them, when it does
// not open or is refused, or with `why` saying so when it cannot be read.
std::optional<std::string> read_named_file(const std::string& path, const file_kind& kind, std::string& why);

struct file_closer {
    void operator()(FILE* file) const { fclose(file); }
};
using unique_file = std::unique_ptr<FILE, file_closer>;

// The one line for a data file that cannot be opened: "Cannot open <path>: <lacking>", where
// `lacking` says what will be missing from the sky; with `why` from open_named_file,
// "Cannot open <path>: <why>: <lacking>".
void report_unopened(const std::string& path, const char* lacking);
void report_unopened(const std::string& path, const std::string& why, const char* lacking);
// The same after what named the file, printed safely: "<named_by>: Cannot open <path>: <why>:
// <lacking>", with `named_by` such as "locale/english.lang:9: CAUTION_TEXT"; without it, as above.
void report_unopened(const std::string& named_by, const std::string& path, const std::string& why,
                     const char* lacking);

// open_named_file for a file that the show goes on without: one that does not open or is refused is
// named at once with report_unopened, `why` and `lacking`.
unique_file open_or_report(const std::string& path, const file_kind& kind, const char* lacking);
// The same for a file that a data set may leave out: one that is not there is skipped quietly.
unique_file open_if_present(const std::string& path, const file_kind& kind, const char* lacking);

#pragma once
// Every file Kovalu reads by a name that the settings, the data set, a command, a program or a peer
// gives is opened here, fonts among them; the platform layer reads the kernel's own records (/proc,
// /sys) by itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

// What may be read of a file that a command, a program or a data file names: whatever such a name
// leads to, a FIFO or a device among them, must neither stop the show nor fill the memory.
struct file_kind {
    const char* noun;  // what the file should be, for the refusal: "a file of text"
    size_t limit;      // bytes: a larger file is refused, and no more is read of one that grows
    bool text;         // CR LF read as LF, after a UTF-8 byte-order mark if any; else the bytes as they are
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
// A font, read whole once in a run and kept for its faces: a whole CJK collection runs to tens of
// megabytes.
inline constexpr file_kind FONT_FILE{"a font", size_t(256) << 20, false};
// The settings file, taken as bytes: it may be UTF-16.
inline constexpr file_kind SETTINGS_FILE{"a settings file", size_t(4) << 20, false};
// The data set's catalogues, text or binary, and its maps (of the galaxy, the sky's light, the
// rings, the topography): the largest here, the Milky Way map, holds 16 MB; a full-size survey,
// minor-body list or topography a few hundred.
inline constexpr file_kind CATALOGUE_FILE{"a catalogue", size_t(1) << 30, true};
inline constexpr file_kind BINARY_CATALOGUE_FILE{"a catalogue", size_t(1) << 30, false};
inline constexpr file_kind DATA_MAP_FILE{"a map", size_t(1) << 30, false};

// Why a named file was not read: the words that follow "<path>: " ("it is a FIFO, not a file of
// text", "No such file or directory"), and whether nothing is there by that name at all, which a
// data set or a setting may mean, unlike a refusal or a failure.
struct open_failure {
    std::string why;  // "" when the file opened
    bool missing = false;
};

// The one opener of the files that commands, programs and data files name: a reader of the regular
// file at `path` (strict UTF-8; "\" is taken as "/"), never waiting to open it. A FIFO, a device or
// a folder is refused, and so is a file of more than `kind.limit` bytes; of a file that grows while
// it is read, no more than the limit is read. Null when it does not open or is refused, with
// `failure` saying so.
FILE* open_named_file(const std::string& path, const file_kind& kind, open_failure& failure);
// The same for a caller that needs the reason alone.
FILE* open_named_file(const std::string& path, const file_kind& kind, std::string& why);
// The whole of such a file; null, with `failure` as open_named_file leaves it, when it does not
// open or is refused, or with its `why` saying so when it cannot be read.
std::optional<std::string> read_named_file(const std::string& path, const file_kind& kind,
                                           open_failure& failure);
std::optional<std::string> read_named_file(const std::string& path, const file_kind& kind, std::string& why);

// Bytes from the stream's position to its end, the position kept; -1 when the stream cannot tell.
int64_t stream_bytes_left(FILE* stream);

struct file_closer {
    void operator()(FILE* file) const { fclose(file); }
};
using unique_file = std::unique_ptr<FILE, file_closer>;

// The one line for a data file that cannot be opened: "Cannot open <path>: <why>: <lacking>", where
// `why` comes from open_named_file and `lacking` says what will be missing from the sky.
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

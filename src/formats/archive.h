#pragma once
// The byte archive in which command records and state snapshots travel to the display machines: a
// first-in first-out queue of bytes, every multi-byte value little-endian (integers two's complement,
// IEEE 754 floats), without alignment or padding. Strings, lists and byte vectors carry a 16-bit
// length or count; a value too long for it is refused whole, so that no count ever disagrees with
// the bytes behind it. Reads take their bytes from the front and never past the end: a read that
// needs more bytes than remain throws archive_underflow. An archive has no lock: it belongs to the
// thread that builds it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/quaternion.h"
#include "core/vector.h"
#include "formats/color_table.h"
#include "formats/media_file_info.h"
#include "formats/modes.h"

struct kvl_archive {
    std::deque<uint8_t> bytes;
};

// The most bytes of one string and the most entries of one list.
inline constexpr size_t ARCHIVE_MAX_COUNT = 65535;

// A read that needs more bytes than the archive holds (a truncated or malformed record). The read
// that throws leaves the archive as it found it; a list read may already have taken its first items.
struct archive_underflow : std::runtime_error {
    archive_underflow() : std::runtime_error("archive ends inside a value") {}
};

void archive_write_byte(kvl_archive& archive, uint8_t value);
void archive_write_u16(kvl_archive& archive, uint16_t value);
void archive_write_int(kvl_archive& archive, int32_t value);
void archive_write_int64(kvl_archive& archive, int64_t value);
void archive_write_float(kvl_archive& archive, float value);
void archive_write_double(kvl_archive& archive, double value);
void archive_write_vector2f(kvl_archive& archive, const vector2<float>& value);
void archive_write_vector2d(kvl_archive& archive, const vector2<double>& value);
void archive_write_vector3f(kvl_archive& archive, const vector3<float>& value);
void archive_write_vector3d(kvl_archive& archive, const vector3<double>& value);
// w first.
void archive_write_quaternion(kvl_archive& archive, const quaternion<double>& value);
void archive_write_color(kvl_archive& archive, const RGBAf& value);
// The mode, then the value.
void archive_write_mode_option(kvl_archive& archive, const mode_option& value);
// The bytes as they are, without a length.
void archive_write_bytes(kvl_archive& archive, const uint8_t* data, size_t size);

// Each writes a 16-bit length or count and what it counts. False, with nothing written, when a
// length or a count is above ARCHIVE_MAX_COUNT.
bool archive_write_string(kvl_archive& archive, std::string_view text);
bool archive_string_vector(kvl_archive& archive, const std::vector<std::string>& list);
bool archive_write_char_vector(kvl_archive& archive, const std::vector<char>& bytes);
// The type's low byte, the title and the per-machine paths; the path this machine uses is not
// written, since every display machine takes its own from the list.
bool archive_write_media_file_info(kvl_archive& archive, const media_file_info& item);
// The key, then the colour.
bool archive_write_key_color_pair(kvl_archive& archive, const key_color_pair& pair);
bool archive_write_color_list(kvl_archive& archive, const std::vector<key_color_pair>& list);

bool string_fits_archive(std::string_view text);
bool string_vector_fits_archive(const std::vector<std::string>& list);

uint8_t archive_read_byte(kvl_archive& archive);
char archive_read_char(kvl_archive& archive);
uint16_t archive_read_u16(kvl_archive& archive);
int32_t archive_read_int(kvl_archive& archive);
int64_t archive_read_int64(kvl_archive& archive);
float archive_read_float(kvl_archive& archive);
double archive_read_double(kvl_archive& archive);
vector2<float> archive_read_vector2f(kvl_archive& archive);
vector2<double> archive_read_vector2d(kvl_archive& archive);
vector3<float> archive_read_vector3f(kvl_archive& archive);
vector3<double> archive_read_vector3d(kvl_archive& archive);
quaternion<double> archive_read_quaternion(kvl_archive& archive);
RGBAf archive_read_color(kvl_archive& archive);
mode_option archive_read_mode_option(kvl_archive& archive);
// All the counted bytes are taken; the text ends at the first zero byte among them.
std::string archive_read_string(kvl_archive& archive);
std::vector<std::string> archive_read_string_list(kvl_archive& archive);
std::vector<char> archive_read_char_vector(kvl_archive& archive);
key_color_pair archive_read_key_color_pair(kvl_archive& archive);
// The type, the title and the path list; the item's own path is the list's entry at this machine's
// display index (own_display_index), else its first entry, else empty.
media_file_info archive_read_media_file_info(kvl_archive& archive);
// The entry of `paths` at `index`; the first entry for an index the list does not hold; "" for none.
std::string media_path_for_index(const std::vector<std::string>& paths, int index);
// `size` bytes from the front.
std::vector<uint8_t> archive_read_bytes(kvl_archive& archive, size_t size);

// A new archive holding a copy of the bytes.
kvl_archive archive_from_bytes(const uint8_t* data, size_t size);
// The archive emptied, then given a copy of the bytes.
void archive_assign_bytes(kvl_archive& archive, const uint8_t* data, size_t size);
void archive_assign_bytes(kvl_archive& archive, const std::vector<uint8_t>& bytes);

// Every byte of `source` appended to `destination`; the source keeps its bytes.
void archive_append(kvl_archive& destination, const kvl_archive& source);
// The unread bytes in one piece; the archive keeps them.
std::vector<uint8_t> archive_copy_bytes(const kvl_archive& archive);
// Drops the bytes and releases their storage.
void archive_clear(kvl_archive& archive);

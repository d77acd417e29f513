#pragma once
// The byte archive in which command records and state snapshots travel to the display machines: a
// first-in first-out queue of bytes, every multi-byte value little-endian (integers two's complement,
// IEEE 754 floats), without alignment or padding. Strings, lists and byte vectors carry a 16-bit
// length or count; a value too long for it is refused whole, so that no count ever disagrees with
// the bytes behind it. An archive has no lock: it belongs to the thread that builds it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/quaternion.h"
#include "core/vector.h"
#include "formats/media_file_info.h"
#include "formats/modes.h"

struct kvl_archive {
    std::deque<uint8_t> bytes;
};

// The most bytes of one string and the most entries of one list.
inline constexpr size_t ARCHIVE_MAX_COUNT = 65535;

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

bool string_fits_archive(std::string_view text);
bool string_vector_fits_archive(const std::vector<std::string>& list);

// Every byte of `source` appended to `destination`; the source keeps its bytes.
void archive_append(kvl_archive& destination, const kvl_archive& source);
// The unread bytes in one piece; the archive keeps them.
std::vector<uint8_t> archive_copy_bytes(const kvl_archive& archive);
// Drops the bytes and releases their storage.
void archive_clear(kvl_archive& archive);

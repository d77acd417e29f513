/*
 * Treats a byte deque as a little-endian stream. Writers append to the back and readers take from
 * the front and erase what they took, so values must be read in the order they were written.
 * Floats and doubles travel as their bit patterns. Strings, string lists, char vectors and colour
 * lists carry a 16-bit count. Their checked writers refuse anything over ARCHIVE_MAX_COUNT by
 * returning false before writing. Readers throw archive_underflow when too few bytes remain.
 */
#include "formats/archive.h"

#include <algorithm>
#include <bit>

#include "formats/display_index.h"

namespace {

// The lowest byte goes first: 0x1234 with a size of 2 is written as 0x34, 0x12.
void write_le(kvl_archive& archive, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) archive.bytes.push_back(uint8_t(value >> (8 * i)));
}

// The size is cut to 16 bits without a check, so callers check the fit first.
void write_string_unchecked(kvl_archive& archive, std::string_view text) {
    archive_write_u16(archive, uint16_t(text.size()));
    archive.bytes.insert(archive.bytes.end(), text.begin(), text.end());
}

void write_string_vector_unchecked(kvl_archive& archive, const std::vector<std::string>& list) {
    archive_write_u16(archive, uint16_t(list.size()));
    for (const std::string& text : list) write_string_unchecked(archive, text);
}

void require(const kvl_archive& archive, size_t size) {
    if (archive.bytes.size() < size) throw archive_underflow();
}

// Assembles the bytes lowest first, then removes them: 34 12 reads as 0x1234. A short archive
// throws before anything is removed.
uint64_t read_le(kvl_archive& archive, int size) {
    require(archive, size_t(size));
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= uint64_t(archive.bytes[size_t(i)]) << (8 * i);
    archive.bytes.erase(archive.bytes.begin(), archive.bytes.begin() + size);
    return value;
}

// The count is checked against what remains before anything is taken.
template <class Container>
Container read_counted_bytes(kvl_archive& archive) {
    require(archive, 2);
    // The count is only peeked here; bytes 05 00 give 5. Both the count and the body are removed
    // only after the second check passes.
    const size_t count = size_t(archive.bytes[0] | archive.bytes[1] << 8);
    require(archive, 2 + count);
    archive.bytes.erase(archive.bytes.begin(), archive.bytes.begin() + 2);
    Container result(archive.bytes.begin(), archive.bytes.begin() + long(count));
    archive.bytes.erase(archive.bytes.begin(), archive.bytes.begin() + long(count));
    return result;
}

}  // namespace

void archive_write_byte(kvl_archive& archive, uint8_t value) {
    archive.bytes.push_back(value);
}

void archive_write_u16(kvl_archive& archive, uint16_t value) {
    write_le(archive, value, 2);
}

void archive_write_int(kvl_archive& archive, int32_t value) {
    // The int is written as its two's complement bits through uint32_t.
    write_le(archive, uint32_t(value), 4);
}

void archive_write_int64(kvl_archive& archive, int64_t value) {
    write_le(archive, uint64_t(value), 8);
}

void archive_write_float(kvl_archive& archive, float value) {
    write_le(archive, std::bit_cast<uint32_t>(value), 4);
}

void archive_write_double(kvl_archive& archive, double value) {
    write_le(archive, std::bit_cast<uint64_t>(value), 8);
}

void archive_write_vector2f(kvl_archive& archive, const vector2<float>& value) {
    archive_write_float(archive, value.x);
    archive_write_float(archive, value.y);
}

void archive_write_vector2d(kvl_archive& archive, const vector2<double>& value) {
    archive_write_double(archive, value.x);
    archive_write_double(archive, value.y);
}

void archive_write_vector3f(kvl_archive& archive, const vector3<float>& value) {
    archive_write_float(archive, value.x);
    archive_write_float(archive, value.y);
    archive_write_float(archive, value.z);
}

void archive_write_vector3d(kvl_archive& archive, const vector3<double>& value) {
    archive_write_double(archive, value.x);
    archive_write_double(archive, value.y);
    archive_write_double(archive, value.z);
}

// The order is w, x, y, z, and archive_read_quaternion reads it back in the same order.
void archive_write_quaternion(kvl_archive& archive, const quaternion<double>& value) {
    archive_write_double(archive, value.w);
    archive_write_double(archive, value.x);
    archive_write_double(archive, value.y);
    archive_write_double(archive, value.z);
}

void archive_write_color(kvl_archive& archive, const RGBAf& value) {
    archive_write_float(archive, value.r);
    archive_write_float(archive, value.g);
    archive_write_float(archive, value.b);
    archive_write_float(archive, value.a);
}

void archive_write_mode_option(kvl_archive& archive, const mode_option& value) {
    archive_write_int(archive, value.mode);
    archive_write_int(archive, value.value);
}

void archive_write_bytes(kvl_archive& archive, const uint8_t* data, size_t size) {
    archive.bytes.insert(archive.bytes.end(), data, data + size);
}

bool string_fits_archive(std::string_view text) {
    return text.size() <= ARCHIVE_MAX_COUNT;
}

bool string_vector_fits_archive(const std::vector<std::string>& list) {
    if (list.size() > ARCHIVE_MAX_COUNT) return false;
    for (const std::string& text : list)
        if (!string_fits_archive(text)) return false;
    return true;
}

bool archive_write_string(kvl_archive& archive, std::string_view text) {
    if (!string_fits_archive(text)) return false;
    write_string_unchecked(archive, text);
    return true;
}

bool archive_string_vector(kvl_archive& archive, const std::vector<std::string>& list) {
    if (!string_vector_fits_archive(list)) return false;
    write_string_vector_unchecked(archive, list);
    return true;
}

bool archive_write_char_vector(kvl_archive& archive, const std::vector<char>& bytes) {
    if (bytes.size() > ARCHIVE_MAX_COUNT) return false;
    archive_write_u16(archive, uint16_t(bytes.size()));
    archive.bytes.insert(archive.bytes.end(), bytes.begin(), bytes.end());
    return true;
}

// Every string is checked before the type byte is written, so a refusal writes nothing at all.
bool archive_write_media_file_info(kvl_archive& archive, const media_file_info& item) {
    if (!string_fits_archive(item.title) || !string_vector_fits_archive(item.file_paths)) return false;
    archive_write_byte(archive, uint8_t(item.type));
    write_string_unchecked(archive, item.title);
    write_string_vector_unchecked(archive, item.file_paths);
    return true;
}

bool archive_write_key_color_pair(kvl_archive& archive, const key_color_pair& pair) {
    // A key that does not fit is refused before anything is written.
    if (!archive_write_string(archive, pair.key)) return false;
    archive_write_color(archive, pair.color);
    return true;
}

bool archive_write_color_list(kvl_archive& archive, const std::vector<key_color_pair>& list) {
    const auto fits = [](const key_color_pair& pair) { return string_fits_archive(pair.key); };
    // All keys are checked before the count is written, so the pair writes below cannot fail part
    // way.
    if (list.size() > ARCHIVE_MAX_COUNT || !std::ranges::all_of(list, fits)) return false;
    archive_write_u16(archive, uint16_t(list.size()));
    for (const key_color_pair& pair : list) archive_write_key_color_pair(archive, pair);
    return true;
}

uint8_t archive_read_byte(kvl_archive& archive) {
    return uint8_t(read_le(archive, 1));
}

char archive_read_char(kvl_archive& archive) {
    return char(read_le(archive, 1));
}

uint16_t archive_read_u16(kvl_archive& archive) {
    return uint16_t(read_le(archive, 2));
}

int32_t archive_read_int(kvl_archive& archive) {
    // The sign comes back through uint32_t: FF FF FF FF reads as -1.
    return int32_t(uint32_t(read_le(archive, 4)));
}

int64_t archive_read_int64(kvl_archive& archive) {
    return int64_t(read_le(archive, 8));
}

float archive_read_float(kvl_archive& archive) {
    return std::bit_cast<float>(uint32_t(read_le(archive, 4)));
}

double archive_read_double(kvl_archive& archive) {
    return std::bit_cast<double>(read_le(archive, 8));
}

// Each compound value checks its whole size first, so a short one takes nothing.
vector2<float> archive_read_vector2f(kvl_archive& archive) {
    // Each read takes from the front, so x must be taken before y.
    require(archive, 8);
    const float x = archive_read_float(archive);
    return {x, archive_read_float(archive)};
}

vector2<double> archive_read_vector2d(kvl_archive& archive) {
    require(archive, 16);
    const double x = archive_read_double(archive);
    return {x, archive_read_double(archive)};
}

vector3<float> archive_read_vector3f(kvl_archive& archive) {
    require(archive, 12);
    vector3<float> v;
    v.x = archive_read_float(archive);
    v.y = archive_read_float(archive);
    v.z = archive_read_float(archive);
    return v;
}

vector3<double> archive_read_vector3d(kvl_archive& archive) {
    require(archive, 24);
    vector3<double> v;
    v.x = archive_read_double(archive);
    v.y = archive_read_double(archive);
    v.z = archive_read_double(archive);
    return v;
}

quaternion<double> archive_read_quaternion(kvl_archive& archive) {
    require(archive, 32);
    quaternion<double> q;
    q.w = archive_read_double(archive);
    q.x = archive_read_double(archive);
    q.y = archive_read_double(archive);
    q.z = archive_read_double(archive);
    return q;
}

RGBAf archive_read_color(kvl_archive& archive) {
    require(archive, 16);
    RGBAf c;
    c.r = archive_read_float(archive);
    c.g = archive_read_float(archive);
    c.b = archive_read_float(archive);
    c.a = archive_read_float(archive);
    return c;
}

mode_option archive_read_mode_option(kvl_archive& archive) {
    require(archive, 8);
    mode_option option;
    option.mode = archive_read_int(archive);
    option.value = archive_read_int(archive);
    return option;
}

std::string archive_read_string(kvl_archive& archive) {
    std::string text = read_counted_bytes<std::string>(archive);
    // Cuts the text at its first NUL: "ab\0c" becomes "ab". With no NUL, find returns npos and min
    // keeps the whole text.
    text.resize(std::min(text.size(), text.find('\0')));
    return text;
}

std::vector<std::string> archive_read_string_list(kvl_archive& archive) {
    // The strings are taken one by one. If a later string is short, the throw comes after the
    // earlier strings have already been removed.
    const uint16_t count = archive_read_u16(archive);
    std::vector<std::string> list;
    for (uint16_t i = 0; i < count; ++i) list.push_back(archive_read_string(archive));
    return list;
}

std::vector<char> archive_read_char_vector(kvl_archive& archive) {
    return read_counted_bytes<std::vector<char>>(archive);
}

key_color_pair archive_read_key_color_pair(kvl_archive& archive) {
    key_color_pair pair;
    pair.key = archive_read_string(archive);
    pair.color = archive_read_color(archive);
    return pair;
}

// An empty list gives an empty path. A negative or out-of-range index falls back to the first
// path: with three paths, index 5 gives paths[0].
std::string media_path_for_index(const std::vector<std::string>& paths, int index) {
    if (paths.empty()) return {};
    return index >= 0 && size_t(index) < paths.size() ? paths[size_t(index)] : paths.front();
}

media_file_info archive_read_media_file_info(kvl_archive& archive) {
    media_file_info item;
    item.type = archive_read_byte(archive);
    item.title = archive_read_string(archive);
    item.file_paths = archive_read_string_list(archive);
    // Picks this display's own path from the list by its display index.
    item.file_path = media_path_for_index(item.file_paths, own_display_index());
    return item;
}

std::vector<uint8_t> archive_read_bytes(kvl_archive& archive, size_t size) {
    require(archive, size);
    std::vector<uint8_t> bytes(archive.bytes.begin(), archive.bytes.begin() + long(size));
    archive.bytes.erase(archive.bytes.begin(), archive.bytes.begin() + long(size));
    return bytes;
}

kvl_archive archive_from_bytes(const uint8_t* data, size_t size) {
    kvl_archive archive;
    archive_write_bytes(archive, data, size);
    return archive;
}

// Replaces the whole contents rather than appending to them.
void archive_assign_bytes(kvl_archive& archive, const uint8_t* data, size_t size) {
    archive_clear(archive);
    archive_write_bytes(archive, data, size);
}

void archive_assign_bytes(kvl_archive& archive, const std::vector<uint8_t>& bytes) {
    archive_assign_bytes(archive, bytes.data(), bytes.size());
}

// Appends the source's unread bytes unchanged; the source itself is not altered.
void archive_append(kvl_archive& destination, const kvl_archive& source) {
    destination.bytes.insert(destination.bytes.end(), source.bytes.begin(), source.bytes.end());
}

std::vector<uint8_t> archive_copy_bytes(const kvl_archive& archive) {
    return {archive.bytes.begin(), archive.bytes.end()};
}

void archive_clear(kvl_archive& archive) {
    // Swapping with an empty deque releases the storage as well as the bytes.
    std::deque<uint8_t>().swap(archive.bytes);
}

#include "formats/archive.h"

#include <bit>

namespace {

void write_le(kvl_archive& archive, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) archive.bytes.push_back(uint8_t(value >> (8 * i)));
}

void write_string_unchecked(kvl_archive& archive, std::string_view text) {
    archive_write_u16(archive, uint16_t(text.size()));
    archive.bytes.insert(archive.bytes.end(), text.begin(), text.end());
}

void write_string_vector_unchecked(kvl_archive& archive, const std::vector<std::string>& list) {
    archive_write_u16(archive, uint16_t(list.size()));
    for (const std::string& text : list) write_string_unchecked(archive, text);
}

}  // namespace

void archive_write_byte(kvl_archive& archive, uint8_t value) {
    archive.bytes.push_back(value);
}

void archive_write_u16(kvl_archive& archive, uint16_t value) {
    write_le(archive, value, 2);
}

void archive_write_int(kvl_archive& archive, int32_t value) {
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

void archive_write_quaternion(kvl_archive& archive, const quaternion<double>& value) {
    archive_write_double(archive, value.w);
    archive_write_double(archive, value.x);
    archive_write_double(archive, value.y);
    archive_write_double(archive, value.z);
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

bool archive_write_media_file_info(kvl_archive& archive, const media_file_info& item) {
    if (!string_fits_archive(item.title) || !string_vector_fits_archive(item.file_paths)) return false;
    archive_write_byte(archive, uint8_t(item.type));
    write_string_unchecked(archive, item.title);
    write_string_vector_unchecked(archive, item.file_paths);
    return true;
}

void archive_append(kvl_archive& destination, const kvl_archive& source) {
    destination.bytes.insert(destination.bytes.end(), source.bytes.begin(), source.bytes.end());
}

std::vector<uint8_t> archive_copy_bytes(const kvl_archive& archive) {
    return {archive.bytes.begin(), archive.bytes.end()};
}

void archive_clear(kvl_archive& archive) {
    std::deque<uint8_t>().swap(archive.bytes);
}

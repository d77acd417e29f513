#pragma once
// The two headers at the start of a BMP file: 14 bytes of file header, 40 of information header.
#include <cstdint>
#include <cstdio>

constexpr uint16_t bmp_signature = 0x4D42;  // "BM"
constexpr int bmp_headers_size = 54;

struct bitmap_file_header {
    uint16_t type = bmp_signature;
    uint32_t size = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t offset_bits = bmp_headers_size;
};

struct bitmap_info_header {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;  // positive: rows bottom-up
    uint16_t planes = 1;
    uint16_t bit_count = 0;
    uint32_t compression = 0;  // 0: uncompressed RGB
    uint32_t size_image = 0;
    int32_t x_pels_per_meter = 0;
    int32_t y_pels_per_meter = 0;
    uint32_t clr_used = 0;
    uint32_t clr_important = 0;
};

// Each is false when the stream gave or took fewer bytes than the header holds.
bool read_bitmap_file_header(FILE* stream, bitmap_file_header& header);
bool read_bitmap_info_header(FILE* stream, bitmap_info_header& header);
bool write_bitmap_file_header(FILE* stream, const bitmap_file_header& header);
bool write_bitmap_info_header(FILE* stream, const bitmap_info_header& header);

// Bytes of one pixel row, padded to a multiple of 4.
inline int64_t bitmap_row_bytes(int64_t width, int bits_per_pixel) {
    return (width * bits_per_pixel + 31) / 32 * 4;
}

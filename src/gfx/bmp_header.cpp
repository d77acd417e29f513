/*
 * Reads and writes the two BMP headers one field at a time at fixed byte offsets, using the byte
 * helpers of image_stream.h. Because of this, the structs' own layout and padding never reach the
 * file.
 */
#include "gfx/bmp_header.h"

#include "gfx/image_stream.h"

bool read_bitmap_file_header(FILE* stream, bitmap_file_header& header) {
    unsigned char b[14];
    // A short read returns false before any field is set, so the header is left untouched.
    if (fread(b, 1, sizeof b, stream) != sizeof b) return false;
    header.type = get_u16(b);
    header.size = get_u32(b + 2);
    header.reserved1 = get_u16(b + 6);
    header.reserved2 = get_u16(b + 8);
    header.offset_bits = get_u32(b + 10);
    return true;
}

bool read_bitmap_info_header(FILE* stream, bitmap_info_header& header) {
    unsigned char b[40];
    if (fread(b, 1, sizeof b, stream) != sizeof b) return false;
    header.size = get_u32(b);
    // Signed fields are stored as their 32-bit pattern, so the height of a top-down bitmap reads
    // back negative.
    header.width = int32_t(get_u32(b + 4));
    header.height = int32_t(get_u32(b + 8));
    header.planes = get_u16(b + 12);
    header.bit_count = get_u16(b + 14);
    header.compression = get_u32(b + 16);
    header.size_image = get_u32(b + 20);
    header.x_pels_per_meter = int32_t(get_u32(b + 24));
    header.y_pels_per_meter = int32_t(get_u32(b + 28));
    header.clr_used = get_u32(b + 32);
    header.clr_important = get_u32(b + 36);
    return true;
}

bool write_bitmap_file_header(FILE* stream, const bitmap_file_header& header) {
    unsigned char b[14];
    // The 14 bytes are 2 of type, 4 of size, 2 and 2 reserved, and 4 of pixel-data offset.
    put_u16(b, header.type);
    put_u32(b + 2, header.size);
    put_u16(b + 6, header.reserved1);
    put_u16(b + 8, header.reserved2);
    put_u32(b + 10, header.offset_bits);
    return fwrite(b, 1, sizeof b, stream) == sizeof b;
}

bool write_bitmap_info_header(FILE* stream, const bitmap_info_header& header) {
    unsigned char b[40];
    put_u32(b, header.size);
    put_u32(b + 4, uint32_t(header.width));
    put_u32(b + 8, uint32_t(header.height));
    put_u16(b + 12, header.planes);
    put_u16(b + 14, header.bit_count);
    put_u32(b + 16, header.compression);
    put_u32(b + 20, header.size_image);
    put_u32(b + 24, uint32_t(header.x_pels_per_meter));
    put_u32(b + 28, uint32_t(header.y_pels_per_meter));
    put_u32(b + 32, header.clr_used);
    put_u32(b + 36, header.clr_important);
    return fwrite(b, 1, sizeof b, stream) == sizeof b;
}

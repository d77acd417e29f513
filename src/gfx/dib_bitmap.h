#pragma once
// A device-independent bitmap kept in our own memory: the BMP information header and its pixel rows,
// bottom-up, each padded to a multiple of 4 bytes, 24-bit pixels stored blue, green, red. The splash
// window builds its picture in one and blits it.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "gfx/bmp_header.h"

struct dib_bitmap {
    bitmap_info_header header;
    std::unique_ptr<unsigned char[]> bits;  // header.height x stride bytes; null when there is none
    int stride = 0;

    dib_bitmap() = default;
    explicit dib_bitmap(const bitmap_info_header& from);
    dib_bitmap(int width, int height, int bits_per_pixel);

    // (Re)creates the pixels, zeroed, unless they exist at this size and depth already. A width or
    // height that is not positive only sets the stride; an unsupported depth or a size beyond the
    // image limits leaves no pixels.
    void create(int width, int height, int bits_per_pixel);
    // The same from a header's width, height and bit count, when width and height are positive.
    void create_from_header(const bitmap_info_header& from);
    void release();

    // Writes one 24-bit pixel; a pixel outside the bitmap, or a bitmap of another depth, is ignored.
    void set_pixel(int x, int y, uint8_t red, uint8_t green, uint8_t blue);

    // A 24-bit uncompressed BMP of positive size, read into freshly created pixels. False for any
    // other file, leaving the bitmap as it was, or for short pixel data, leaving it released.
    bool read_bmp(FILE* stream);
    // With 1, 4 or 8 bits per pixel a grey colour table (from black to white) precedes the pixels.
    // False when there are no pixels or a write fails.
    bool write_bmp(FILE* stream) const;
    bool save_bmp(const std::string& path) const;
};

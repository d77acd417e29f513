/*
 * Loads and saves BMP images with the header helpers. Loading checks both headers, seeks to the
 * pixel data and checks that enough bytes remain. It then turns padded bottom-up BGR or BGRA rows
 * into packed RGB rows. Saving writes 24-bit headers and padded rows, and any failure throws
 * img_err.
 */
#include "gfx/bmp_file.h"

#include <vector>

#include "gfx/bmp_header.h"
#include "gfx/image_stream.h"

namespace {

// Clearing first means a load that fails partway leaves the image empty rather than half filled.
[[noreturn]] void fail_load(image& im) {
    im.clear();
    throw img_err{"error in BMP load"};
}

}  // namespace

bool read_bmp(image& im, FILE* stream) {
    bitmap_file_header file;
    if (!read_bitmap_file_header(stream, file)) throw img_err{"Can't open BITMAPFILEHEADER"};
    if (file.type != bmp_signature) throw img_err{"This file is not a BMP file"};
    bitmap_info_header info;
    if (!read_bitmap_info_header(stream, info)) throw img_err{"Can't open BITMAPINFOHEADER"};
    if (info.compression != 0) throw img_err{"This BMP is not RGB format"};
    if (info.bit_count != 24 && info.bit_count != 32) throw img_err{"This BMP is not 24- or 32-bit"};
    // Top-down (negative height) and empty bitmaps are refused like sizes no texture could have.
    if (!image_size_allowed(info.width, info.height, 3)) throw img_err{"This BMP size is not supported"};
    if (fseeko(stream, off_t(file.offset_bits), SEEK_SET) != 0)
        throw img_err{"Failed to jump to the start point of the pixel data"};

    const int64_t row_bytes = bitmap_row_bytes(info.width, info.bit_count);
    const int64_t left = stream_bytes_left(stream);
    // A negative count means the stream's size is unknown, so the check is skipped and a short
    // fread fails the load instead.
    if (left >= 0 && left < row_bytes * info.height) fail_load(im);

    std::vector<unsigned char> row(static_cast<size_t>(row_bytes));
    im.resize(info.width, info.height, 3);
    const int step = info.bit_count / 8;
    for (int32_t y = 0; y < info.height; ++y) {
        if (fread(row.data(), 1, row.size(), stream) != row.size()) fail_load(im);
        // Image row y takes the y-th stored row, so row 0 is the bottom row of the picture.
        unsigned char* out = im.data + int64_t(y) * info.width * 3;
        const unsigned char* in = row.data();
        for (int32_t x = 0; x < info.width; ++x, in += step, out += 3) {
            // Pixels are stored blue, green, red; at 32 bits the step of 4 skips the fourth byte.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return true;
}

bool save_bmp(const image& im, FILE* stream) {
    if (!image_is_consistent(im)) throw img_err{"error in BMP save"};
    const int64_t row_bytes = bitmap_row_bytes(im.width, 24);
    bitmap_file_header file;
    // Example: a width of 10 gives 32-byte rows, so a 10 x 5 image takes 54 + 160 = 214 bytes.
    file.size = uint32_t(bmp_headers_size + row_bytes * im.height);
    if (!write_bitmap_file_header(stream, file)) throw img_err{"Can't write BITMAPFILEHEADER"};
    bitmap_info_header info;
    info.width = im.width;
    info.height = im.height;
    info.bit_count = 24;
    if (!write_bitmap_info_header(stream, info)) throw img_err{"Can't write BITMAPINFOHEADER"};
    if (!write_bgr_rows(im, stream, size_t(row_bytes))) throw img_err{"error in BMP save"};
    return true;
}

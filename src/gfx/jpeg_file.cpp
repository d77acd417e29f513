/*
 * Decodes and encodes JPEG through libjpeg, with the library's fatal-error handler jumping back
 * through a recovery_point, so a failure ends the run_recoverable call and becomes img_err. The
 * decompressor and compressor own the codec structs and destroy them on every exit, the throws
 * included. Reading runs in three recoverable steps: header, start, then scanlines. Size checks
 * sit between the steps, and the scanlines are placed bottom-up so image row 0 holds the picture's
 * last line. Writing feeds scanlines top-down, converting images without 3 channels through
 * image_row_rgb.
 */
#include "gfx/jpeg_file.h"

#include <algorithm>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "gfx/image_stream.h"
#include "gfx/library_recovery.h"

namespace {

struct jpeg_errors {
    jpeg_error_mgr manager;  // first: the library hands back a pointer to it
    recovery_point point;
};

[[noreturn]] void error_exit(j_common_ptr codec) {
    // codec->err points at manager, the first member, so the cast reaches the enclosing
    // jpeg_errors and its recovery point.
    recover(reinterpret_cast<jpeg_errors*>(codec->err)->point);
}

// Warnings pass quietly, except the data ending before the picture does: a truncated file is an
// error, not a picture finished in grey.
void emit_message(j_common_ptr codec, int level) {
    if (level < 0 && codec->err->msg_code == JWRN_JPEG_EOF) error_exit(codec);
}

// Empty so that the library's messages are never printed.
void output_message(j_common_ptr) {}

// jpeg_std_error fills in the defaults before three of them are replaced; this must run before
// jpeg_create_*, which reads info.err.
jpeg_error_mgr* install(jpeg_errors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = error_exit;
    errors.manager.emit_message = emit_message;
    errors.manager.output_message = output_message;
    return &errors.manager;
}

struct decompressor {
    // Zero-initialised so the destructor's jpeg_destroy_decompress finds no memory to release if
    // creation never completed.
    jpeg_decompress_struct info{};
    jpeg_errors errors;
    decompressor() { info.err = install(errors); }
    ~decompressor() { jpeg_destroy_decompress(&info); }
};

struct compressor {
    jpeg_compress_struct info{};
    jpeg_errors errors;
    compressor() { info.err = install(errors); }
    ~compressor() { jpeg_destroy_compress(&info); }
};

// How many scanline pointers one jpeg_read_scanlines call is given.
constexpr JDIMENSION rows_per_call = 16;

void read_scanlines(jpeg_decompress_struct& info, image& im) {
    const int64_t stride = int64_t(im.width) * im.channels;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[rows_per_call];
        const JDIMENSION count = std::min(rows_per_call, info.output_height - info.output_scanline);
        for (JDIMENSION k = 0; k < count; ++k)
            rows[k] = im.data + (im.height - 1 - int64_t(info.output_scanline + k)) * stride;
        // No row read: the loop stops and the caller sees output_scanline short of output_height.
        if (jpeg_read_scanlines(&info, rows, count) == 0) return;
    }
}

// Huffman-coded data spends at least one bit on every block of a component (its DC difference), so
// a file shorter than that cannot hold the picture its header announces. Arithmetic coding has no
// such floor.
bool data_can_fill(const jpeg_decompress_struct& info, int64_t file_bytes) {
    if (info.arith_code || file_bytes < 0) return true;
    int64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks =
            std::max(blocks, int64_t(info.comp_info[c].width_in_blocks) * info.comp_info[c].height_in_blocks);
    // The largest component alone sets the floor, e.g. 640x480 luma is 80x60 = 4800 blocks,
    // needing at least 600 bytes.
    return file_bytes * 8 >= blocks;
}

}  // namespace

bool read_jpeg(image& im, FILE* stream) {
    // Measured before the library reads anything, for data_can_fill.
    const int64_t file_bytes = stream_bytes_left(stream);
    decompressor codec;
    jpeg_decompress_struct& info = codec.info;
    const bool header_read = run_recoverable(codec.errors.point, [&] {
        jpeg_create_decompress(&info);
        jpeg_stdio_src(&info, stream);
        jpeg_read_header(&info, TRUE);
    });
    // Checked before jpeg_start_decompress, so an oversized or impossibly short file is refused
    // before decoding starts.
    if (!header_read || !image_size_allowed(info.image_width, info.image_height, info.num_components) ||
        !data_can_fill(info, file_bytes))
        throw img_err{"error in JPEG load"};
    // The output component count is known only after starting and may differ from the file's; 1 to
    // 4 are the channel counts the image takes.
    if (!run_recoverable(codec.errors.point, [&] { jpeg_start_decompress(&info); }) ||
        info.output_components < 1 || info.output_components > 4 ||
        !image_size_allowed(info.output_width, info.output_height, info.output_components))
        throw img_err{"error in JPEG load"};

    im.resize(int32_t(info.output_width), int32_t(info.output_height), info.output_components);
    const bool read = run_recoverable(codec.errors.point, [&] {
        read_scanlines(info, im);
        // Finished only when every line arrived; a short read is left to the check below, which
        // throws.
        if (info.output_scanline == info.output_height) jpeg_finish_decompress(&info);
    });
    if (!read || info.output_scanline != info.output_height) throw img_err{"error in JPEG load"};
    return true;
}

bool write_jpeg(const image& im, FILE* stream) {
    return write_jpeg_at_quality(im, stream, 0);
}

bool write_jpeg_at_quality(const image& im, FILE* stream, int quality) {
    if (!image_is_consistent(im)) throw img_err{"error in JPEG save"};
    compressor codec;
    jpeg_compress_struct& info = codec.info;
    std::vector<unsigned char> row(size_t(im.width) * 3);
    const bool written = run_recoverable(codec.errors.point, [&] {
        jpeg_create_compress(&info);
        jpeg_stdio_dest(&info, stream);
        info.image_width = JDIMENSION(im.width);
        info.image_height = JDIMENSION(im.height);
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&info);
        // Values above 100 are clamped to 100; 0 or less keeps jpeg_set_defaults' quality.
        if (quality > 0) jpeg_set_quality(&info, std::min(quality, 100), TRUE);
        jpeg_start_compress(&info, TRUE);
        while (info.next_scanline < info.image_height) {
            // The image is stored bottom-up, so scanline 0 comes from row height - 1.
            const int32_t y = im.height - 1 - int32_t(info.next_scanline);
            JSAMPROW source = row.data();
            // A 3-channel image is taken to hold RGB rows already, fed straight from its data
            // without a copy.
            if (im.channels == 3)
                source = im.data + int64_t(y) * im.width * 3;
            else
                image_row_rgb(im, y, row.data(), rgb_order::rgb);
            jpeg_write_scanlines(&info, &source, 1);
        }
        jpeg_finish_compress(&info);
    });
    if (!written) throw img_err{"error in JPEG save"};
    return true;
}

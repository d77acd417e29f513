/*
 * Reads and writes 8-bit PNG images through libpng into image buffers whose rows run bottom-up.
 * The libpng calls that can fail run inside run_recoverable with the owning struct's
 * recovery_point as the error pointer, so a libpng error goes to error_handler, which does not
 * return but resumes at run_recoverable; that then gives false and the caller throws img_err.
 * png_reader and png_writer free their libpng structs in their destructors, also when an exception
 * leaves the function. Reading checks the header, the transformed layout and the bytes left in the
 * stream before allocating the image.
 */
#include "gfx/png_file.h"

#include <png.h>

#include <vector>

#include "gfx/image_stream.h"
#include "gfx/library_recovery.h"

namespace {

constexpr double file_gamma_default = 0.45455;
constexpr double screen_gamma = 2.2;

// The message is ignored; the error pointer is the recovery_point of the reader or writer that
// created `png`.
[[noreturn]] void error_handler(png_structp png, png_const_charp) {
    recover(*static_cast<recovery_point*>(png_get_error_ptr(png)));
}

struct png_reader {
    recovery_point point;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~png_reader() {
        if (png) png_destroy_read_struct(&png, &info, nullptr);
    }
};

struct png_writer {
    recovery_point point;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~png_writer() {
        if (png) png_destroy_write_struct(&png, &info);
    }
};

struct png_layout {
    png_uint_32 width = 0, height = 0;
    int channels = 0;
    // A row after the transformations; read_png requires it to equal width * channels.
    size_t row_bytes = 0;
    size_t file_row_bytes = 0;  // a row as the file stores it, before the transformations
};

// Deflate expands at most about 1032 times, and every stored row carries a filter byte.
constexpr double max_inflate_ratio = 1032;

bool data_can_fill(const png_layout& layout, int64_t bytes_left) {
    // For height 100 and stored rows of 300 bytes, the stream must still hold 100 * 301 / 1032,
    // about 29.2 bytes; fewer are refused before the image is allocated.
    const double least = double(layout.height) * double(1 + layout.file_row_bytes) / max_inflate_ratio;
    // A negative count skips the check.
    return bytes_left < 0 || double(bytes_left) >= least;
}

int channels_of(int colour_type) {
    switch (colour_type) {
    case PNG_COLOR_TYPE_GRAY:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    // Other colour types give 0, which read_png refuses.
    default:
        return 0;
    }
}

// Reads the header and asks for the transformations; the colour type is followed through them.
void read_layout(png_structp png, png_infop info, FILE* stream, png_layout& layout) {
    // A wider or taller image makes libpng raise an error.
    png_set_user_limits(png, image_max_side, image_max_side);
    png_init_io(png, stream);
    // read_png has already consumed the 8 signature bytes.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    int bit_depth = 0, colour_type = 0;
    png_get_IHDR(png, info, &layout.width, &layout.height, &bit_depth, &colour_type, nullptr, nullptr,
                 nullptr);
    // Taken before any transformation is requested, for data_can_fill.
    layout.file_row_bytes = png_get_rowbytes(png, info);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
        colour_type = PNG_COLOR_TYPE_RGB;
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        // Grey with transparency becomes grey + alpha; a palette with transparency becomes RGBA.
        colour_type |= PNG_COLOR_MASK_ALPHA;
    }
    if (bit_depth > 8)
        png_set_strip_16(png);
    else if (bit_depth < 8)
        png_set_packing(png);
    double file_gamma = file_gamma_default;
    // file_gamma keeps its default when the file has no gAMA chunk.
    png_get_gAMA(png, info, &file_gamma);
    png_set_gamma(png, screen_gamma, file_gamma);
    // So that png_read_image fills each row across all interlace passes.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Channels come from the colour type tracked through the transformations above.
    layout.channels = channels_of(colour_type);
    layout.row_bytes = png_get_rowbytes(png, info);
}

// Row r of the file, counted from the top, is image row height - 1 - r.
std::vector<png_bytep> bottom_up_rows(const image& im) {
    // For height 3, file row 0 goes to image row 2 and file row 2 to image row 0.
    std::vector<png_bytep> rows(size_t(im.height));
    for (int32_t r = 0; r < im.height; ++r)
        rows[size_t(r)] = im.data + int64_t(im.height - 1 - r) * im.width * im.channels;
    return rows;
}

}  // namespace

bool read_png(image& im, FILE* stream) {
    png_byte signature[8];
    if (fread(signature, 1, 8, stream) != 8) throw img_err{"Can not read PNG_SIG_BYTE"};
    if (png_sig_cmp(signature, 0, 8) != 0) throw img_err{"This is not a PNG file"};
    png_reader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.point, error_handler, nullptr);
    if (!reader.png) throw img_err{"Failed to cerate PNG read struct"};
    reader.info = png_create_info_struct(reader.png);
    if (!reader.info) throw img_err{"Failed to cerate PNG info struct"};

    png_layout layout;
    if (!run_recoverable(reader.point, [&] { read_layout(reader.png, reader.info, stream, layout); }))
        throw img_err{"error in PNG load"};
    if (layout.channels == 0) throw img_err{"PNG: unsupported color type"};
    // The row size check makes each row libpng writes fit the width * channels bytes
    // bottom_up_rows gives it.
    if (!image_size_allowed(layout.width, layout.height, layout.channels) ||
        layout.row_bytes != size_t(layout.width) * size_t(layout.channels) ||
        !data_can_fill(layout, stream_bytes_left(stream)))
        throw img_err{"error in PNG load"};

    // The image is allocated only once every check has passed.
    im.resize(int32_t(layout.width), int32_t(layout.height), layout.channels);
    std::vector<png_bytep> rows = bottom_up_rows(im);
    if (!run_recoverable(reader.point, [&] { png_read_image(reader.png, rows.data()); }))
        throw img_err{"error in PNG load"};
    return true;
}

bool write_png(const image& im, FILE* stream) {
    png_writer writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer.point, error_handler, nullptr);
    if (!writer.png) return false;
    writer.info = png_create_info_struct(writer.png);
    if (!writer.info) return false;
    static constexpr int colour_types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB,
                                           PNG_COLOR_TYPE_RGB_ALPHA};
    // Keeps channels - 1 within the four entries of colour_types.
    if (im.channels < 1 || im.channels > 4) throw img_err{"PNG save: error in color type"};
    if (!image_is_consistent(im)) throw img_err{"error in PNG save"};

    std::vector<png_bytep> rows = bottom_up_rows(im);
    const bool written = run_recoverable(writer.point, [&] {
        png_init_io(writer.png, stream);
        png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
        png_set_compression_level(writer.png, 9);
        png_set_IHDR(writer.png, writer.info, png_uint_32(im.width), png_uint_32(im.height), 8,
                     colour_types[im.channels - 1], PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        // Stores the same gamma that reading assumes when a file has none.
        png_set_gAMA(writer.png, writer.info, file_gamma_default);
        png_write_info(writer.png, writer.info);
        png_write_image(writer.png, rows.data());
        png_write_end(writer.png, writer.info);
    });
    if (!written) throw img_err{"error in PNG save"};
    return true;
}

/*
 * Wraps the stream-level image codecs with path handling. Reading opens the path as a picture file
 * and hands the stream to the reader. Writing goes through replace_file, with the encoder's
 * img_err rethrown as the runtime_error that replace_file turns into the returned reason.
 * write_bgr_rows streams a picture's rows in blue, green, red order.
 */
#include "gfx/image_stream.h"

#include <stdexcept>
#include <vector>

#include "formats/file_open.h"
#include "formats/file_replace.h"
#include "gfx/image.h"

bool read_image_path(image& im, const std::string& path, image_reader read, open_failure& failure) {
    unique_file file(open_named_file(path, PICTURE_FILE, failure));
    return file && read(im, file.get());
}

std::string write_image_file(const image& im, const std::string& path, image_writer write) {
    if (!im.data) return "there is no picture to save";
    std::string failure;
    replace_file(
        path,
        [&im, write](FILE* stream) {
            try {
                return write(im, stream);
            } catch (const img_err& e) {
                // Rethrown carrying the encoder's own message, so that message is what the caller
                // gets back as the reason.
                throw std::runtime_error(e.message);
            }
        },
        failure);
    return failure;
}

bool write_bgr_rows(const image& im, FILE* stream, size_t row_bytes) {
    // Zeroed once before the loop, so the bytes past the pixels of each row go out as the zero
    // padding.
    std::vector<unsigned char> row(row_bytes, 0);
    for (int32_t y = 0; y < im.height; ++y) {
        image_row_rgb(im, y, row.data(), rgb_order::bgr);
        if (fwrite(row.data(), 1, row.size(), stream) != row.size()) return false;
    }
    return true;
}

/*
 * Chooses an image reader or writer by the file name's extension from a table of four formats, and
 * passes it to the stream routines that do the file work. has_image_extension, load_image and
 * save_image_file share this lookup, so all three accept the same names.
 */
#include "gfx/image_files.h"

#include <strings.h>

#include "gfx/bmp_file.h"
#include "gfx/image_stream.h"
#include "gfx/jpeg_file.h"
#include "gfx/png_file.h"
#include "gfx/tga_file.h"

namespace {

struct image_format {
    const char* extension;
    image_reader read;
    image_writer write;
};

constexpr image_format formats[] = {
    {".bmp", read_bmp, save_bmp},
    {".jpg", read_jpeg, write_jpeg},
    {".png", read_png, write_png},
    {".tga", read_tga, write_tga},
};

// The extension is the last path component from its last dot on.
const image_format* format_of(const std::string& path) {
    const size_t name = path.find_last_of("/\\:");
    const size_t dot = path.rfind('.');
    // A dot before the last '/', '\\' or ':' belongs to a directory, so "dir.d/file" has no
    // extension, and neither has a name without a dot.
    if (dot == std::string::npos || (name != std::string::npos && dot < name)) return nullptr;
    for (const image_format& format : formats)
        if (strcasecmp(path.c_str() + dot, format.extension) == 0) return &format;
    return nullptr;
}

}  // namespace

bool has_image_extension(const std::string& path) {
    return format_of(path) != nullptr;
}

bool load_image(image& im, const std::string& path, open_failure& failure) {
    // failure is reset first, so an unknown extension leaves it empty.
    failure = {};
    const image_format* format = format_of(path);
    return format && read_image_path(im, path, format->read, failure);
}

std::string save_image_file(const image& im, const std::string& path) {
    const image_format* format = format_of(path);
    if (!format) return "the name has no picture extension (.bmp, .jpg, .png, .tga)";
    return write_image_file(im, path, format->write);
}

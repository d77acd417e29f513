#pragma once
// Tests read pictures by path through the program's own path forms: by the extension as load_image
// chooses, or through one format's reader alone as read_image_path takes it.
#include <string>

#include "formats/file_open.h"
#include "gfx/image.h"
#include "gfx/image_files.h"
#include "gfx/image_stream.h"

// False when the file cannot be opened or its extension names no format; img_err for a damaged one.
inline bool read_picture_file(image& im, const std::string& path) {
    open_failure failure;
    return load_image(im, path, failure);
}

// The file read by `read` whatever its name says.
inline bool read_picture_file_as(image& im, const std::string& path, image_reader read) {
    open_failure failure;
    return read_image_path(im, path, read, failure);
}

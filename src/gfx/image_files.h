#pragma once
// Images read and written by the path's extension: ".bmp", ".jpg", ".png" or ".tga", compared
// without regard to ASCII case (".jpeg" is not one of them).
#include <string>
#include <string_view>

#include "formats/file_open.h"
#include "gfx/image.h"

// False, touching neither file nor image, for any other extension; false when the file cannot be
// opened, with `failure` as open_named_file leaves it (empty for another extension), and img_err
// from the format for a damaged file. Saving never throws: false for an image without pixels or a
// file that could not be written whole (the old one then stays).
bool load_image(image& im, const std::string& path, open_failure& failure);
// One of the four extensions above.
bool has_image_extension(const std::string& path);
bool load_image_w(image& im, std::u16string_view path);
bool save_image(const image& im, const std::string& path);
bool save_image_w(const image& im, std::u16string_view path);

// save_image that tells why it failed: "" once saved, else the reason (the old file stays as it was).
std::string save_image_file(const image& im, const std::string& path);

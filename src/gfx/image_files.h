#pragma once
// Images read and written by the path's extension: ".bmp", ".jpg", ".png" or ".tga", compared
// without regard to ASCII case (".jpeg" is not one of them).
#include <string>
#include <string_view>

#include "gfx/image.h"

// False, touching neither file nor image, for any other extension; false when the file cannot be
// opened (or the image to save has no pixels); img_err from the format for a damaged file.
bool load_image(image& im, const std::string& path);
bool load_image_w(image& im, std::u16string_view path);
bool save_image(const image& im, const std::string& path);
bool save_image_w(const image& im, std::u16string_view path);

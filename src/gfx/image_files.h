#pragma once
// Images read and written by the path's extension: ".bmp", ".jpg", ".png" or ".tga", compared
// without regard to ASCII case (".jpeg" is not one of them).
#include <string>
#include <string_view>

#include "gfx/image.h"

// False, touching neither file nor image, for any other extension; false when the file cannot be
// opened, and img_err from the format for a damaged file. Saving never throws: false for an image
// without pixels or a file that could not be written whole (the old one then stays). This form keeps
// why to itself: the program's readers take the one below and name it.
bool load_image(image& im, const std::string& path);
// load_image that tells why the file did not open or was refused (open_named_file's `why`); "" when
// it opened, or for another extension.
bool load_image(image& im, const std::string& path, std::string& why);
// One of the four extensions above.
bool has_image_extension(const std::string& path);
bool load_image_w(image& im, std::u16string_view path);
bool save_image(const image& im, const std::string& path);
bool save_image_w(const image& im, std::u16string_view path);

// save_image that tells why it failed: "" once saved, else the reason (the old file stays as it was).
std::string save_image_file(const image& im, const std::string& path);

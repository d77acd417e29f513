#pragma once
// Images read and written by the path's extension: ".bmp", ".jpg", ".png" or ".tga", compared
// without regard to ASCII case (".jpeg" is not one of them).
#include <string>

#include "formats/file_open.h"
#include "gfx/image.h"

// False, touching neither file nor image, for any other extension; false when the file cannot be
// opened, with `failure` as open_named_file leaves it (empty for another extension), and img_err
// from the format for a damaged file.
bool load_image(image& im, const std::string& path, open_failure& failure);
// One of the four extensions above.
bool has_image_extension(const std::string& path);

// Never throws, touches no file for any other extension: "" once saved, else why not (another
// extension, an image without pixels, a file that could not be written whole: the old one then
// stays as it was).
std::string save_image_file(const image& im, const std::string& path);

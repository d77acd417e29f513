#pragma once
// TGA images: read true-colour files (types 2 and 10, 16, 24 or 32 bits) into 3 channels, file rows
// taken bottom-up whatever the descriptor says; written as type 2, 24 bits, origin lower left.
#include <cstdio>
#include <string>
#include <string_view>

#include "gfx/image.h"

// The reader gives false for a header it does not accept, leaving the image as it was; damaged pixel
// data throws img_err. Path forms: false when the file cannot be opened; the writers, which never
// throw, give false for an image without pixels and when the file could not be written whole (the
// old one then stays).
bool read_tga(image& im, FILE* stream);
bool load_tga(image& im, const std::string& path);
bool load_tga_w(image& im, std::u16string_view path);

bool write_tga(const image& im, FILE* stream);
bool save_tga(const image& im, const std::string& path);
bool save_tga_w(const image& im, std::u16string_view path);

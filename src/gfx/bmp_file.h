#pragma once
// BMP images: read 24- and 32-bit uncompressed files into 3 channels; written as 24 bits per pixel.
#include <cstdio>
#include <string>
#include <string_view>

#include "gfx/image.h"

// Stream forms: true, or img_err. Path forms: false when the file cannot be opened; the writers,
// which never throw, give false for an image without pixels and when the file could not be written
// whole (the old one then stays).
bool read_bmp(image& im, FILE* stream);
bool load_bmp(image& im, const std::string& path);
bool load_bmp_w(image& im, std::u16string_view path);

bool save_bmp(const image& im, FILE* stream);
bool save_bmp_path(const image& im, const std::string& path);
bool save_bmp_w(const image& im, std::u16string_view path);

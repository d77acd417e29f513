#pragma once
// JPEG images through libjpeg: colour files read as 3 channels, greyscale as 1; written as colour
// at the library's default quality.
#include <cstdio>
#include <string>
#include <string_view>

#include "gfx/image.h"

// Stream forms: true, or img_err for a damaged, truncated or oversized file and for a failed write.
// Path forms: false when the file cannot be opened; the writers, which never throw, give false for an
// image without pixels and when the file could not be written whole (the old one then stays).
bool read_jpeg(image& im, FILE* stream);
bool load_jpeg(image& im, const std::string& path);
bool load_jpeg_w(image& im, std::u16string_view path);

// The library's default quality (75); the wide-path writer, which saves the view, uses 90.
bool write_jpeg(const image& im, FILE* stream);
// quality 1 .. 100; 0 keeps the default.
bool write_jpeg_at_quality(const image& im, FILE* stream, int quality);
bool save_jpeg(const image& im, const std::string& path);
bool save_jpeg_w(const image& im, std::u16string_view path);

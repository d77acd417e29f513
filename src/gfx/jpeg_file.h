#pragma once
// JPEG images through libjpeg: colour files read as 3 channels, greyscale as 1; written as colour
// at the library's default quality.
#include <cstdio>

#include "gfx/image.h"

// Stream forms: true, or img_err for a damaged, truncated or oversized file and for a failed write.
// By path they go through image_files.h or image_stream.h.
bool read_jpeg(image& im, FILE* stream);

// The library's default quality (75); the save dialog, which saves the view, asks for 90.
bool write_jpeg(const image& im, FILE* stream);
// quality 1 .. 100; 0 keeps the default.
bool write_jpeg_at_quality(const image& im, FILE* stream, int quality);

#pragma once
// BMP images: read 24- and 32-bit uncompressed files into 3 channels; written as 24 bits per pixel.
#include <cstdio>

#include "gfx/image.h"

// Stream forms: true, or img_err. By path they go through image_files.h or image_stream.h.
bool read_bmp(image& im, FILE* stream);
bool save_bmp(const image& im, FILE* stream);

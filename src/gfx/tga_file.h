#pragma once
// TGA images: read true-colour files (types 2 and 10, 16, 24 or 32 bits) into 3 channels, file rows
// taken bottom-up whatever the descriptor says; written as type 2, 24 bits, origin lower left.
#include <cstdio>

#include "gfx/image.h"

// The reader gives false for a header it does not accept, leaving the image as it was; damaged pixel
// data throws img_err. By path they go through image_files.h or image_stream.h.
bool read_tga(image& im, FILE* stream);
bool write_tga(const image& im, FILE* stream);

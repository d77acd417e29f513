#pragma once
// PNG images through libpng. Read: palette to RGB, transparency to alpha, 16-bit samples stripped
// to 8, samples below 8 bits unpacked to one per byte (not scaled), gamma from the file's (else
// 0.45455) to a screen of 2.2; 1 to 4 channels by the resulting colour type. Written: 8-bit samples,
// colour type by channel count, every row filter, compression level 9, gamma 0.45455.
#include <cstdio>

#include "gfx/image.h"

// Stream forms: true, or img_err. `write_png` gives false when libpng cannot set itself up. A file
// is saved through save_image_file.
bool read_png(image& im, FILE* stream);

bool write_png(const image& im, FILE* stream);

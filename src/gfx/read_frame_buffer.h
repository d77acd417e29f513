#pragma once
// Pixels of the current GL read buffer into an image.
#include "gfx/image.h"

// Reads the rectangle with lower-left corner (x, y) as unsigned bytes, rows bottom-up, in the format
// of the image's channel count (1 luminance, 2 luminance + alpha, 3 RGB, 4 RGBA); an image of any
// other count becomes RGB so that its buffer holds what is read. The caller picks the read buffer
// and makes the context current.
void read_frame_buffer(image& im, int x, int y, int width, int height);

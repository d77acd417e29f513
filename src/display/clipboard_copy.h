#pragma once
// The view as other programs paste it: a device-independent bitmap (the 40-byte information header,
// then 24-bit rows bottom-up, blue, green, red, each padded to 4 bytes), the same behind a BMP file
// header, and PNG.
#include <vector>

#include "gfx/image.h"

std::vector<unsigned char> pack_dib(const image& im);
// The 14-byte file header put before a DIB of 24-bit pixels.
std::vector<unsigned char> dib_to_bmp_file(const std::vector<unsigned char>& dib);
// Empty when the image has no pixels or cannot be encoded.
std::vector<unsigned char> encode_png(const image& im);
// Ctrl+C, from any thread: the view (the dome master or the equirectangular map in display modes
// 5 and 6) offered to other programs as an image.
void copy_frame_to_clipboard();

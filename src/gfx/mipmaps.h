#pragma once
// Mipmap chains built from images, shrunk by the user's texture reduction.
#include "gfx/image.h"

// The side an image is scaled to before its mipmaps are built with reduction f above 1:
// 4 x floor((floor(side / f) + 3) / 4) + 4 (1024 at f = 2 gives 516). A reduction of 1 or less
// keeps the side.
int reduced_texture_side(int side, int reduction);

// Builds every mipmap level of the texture bound to `target` from the image (internal format: its
// channel count; `format` from gl_pixel_format), scaled by reduced_texture_side first when the
// reduction is above 1; a reduction of 0 or less counts as 1. Level 0 keeps the (reduced) image's
// size unless it exceeds the GL's largest texture, when both sides are halved until it fits; each
// further level is the 2 x 2 mean of the one before, down to 1 x 1. An image without pixels builds
// nothing.
void build_mipmaps_from_image(unsigned target, unsigned format, const image& im, int reduction);

// Binds `texture` and uploads the image with mipmaps: repeat wrapping, trilinear filtering, the
// format by channel count, shrunk by the TextureReduction setting. An image of more than four
// channels has no GL format and uploads nothing.
void create_mipmap_texture(unsigned texture, const image& im);

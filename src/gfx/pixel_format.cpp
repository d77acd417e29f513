/*
 * Maps an image channel count to the GL format for unsigned-byte pixel transfers.
 */
#include "gfx/pixel_format.h"

#include <GL/glew.h>

unsigned gl_pixel_format(int channels) {
    switch (channels) {
    case 1:
        return GL_LUMINANCE;
    case 2:
        return GL_LUMINANCE_ALPHA;
    case 4:
        return GL_RGBA;
    default:
        return GL_RGB;
    }
}

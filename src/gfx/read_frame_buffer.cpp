/*
 * Sizes the image to the rectangle and reads GL pixels into it.
 */
#include "gfx/read_frame_buffer.h"

#include <GL/glew.h>

#include "gfx/pixel_format.h"

void read_frame_buffer(image& im, int x, int y, int width, int height) {
    const int channels = im.channels >= 1 && im.channels <= 4 ? im.channels : 3;
    im.resize(width, height, channels);
    if (!im.data) return;
    // Alignment 1 matches rows stored without padding, e.g. 15 bytes for 5 RGB pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, im.width, im.height, gl_pixel_format(channels), GL_UNSIGNED_BYTE, im.data);
}

#include "gfx/mipmaps.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <memory>

int reduced_texture_side(int side, int reduction) {
    if (reduction <= 1) return side;
    return 4 * ((side / reduction + 3) / 4) + 4;
}

void build_mipmaps_from_image(unsigned target, unsigned format, const image& im, int reduction) {
    if (!image_is_consistent(im) || !im.data || im.channels > 4) return;
    // Image rows are not padded, whatever the caller left in the unpack state.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (reduction <= 1) {
        gluBuild2DMipmaps(target, im.channels, im.width, im.height, format, GL_UNSIGNED_BYTE, im.data);
    } else {
        const int width = reduced_texture_side(im.width, reduction);
        const int height = reduced_texture_side(im.height, reduction);
        auto scaled = std::make_unique<unsigned char[]>(size_t(width) * height * im.channels);
        gluScaleImage(format, im.width, im.height, GL_UNSIGNED_BYTE, im.data, width, height, GL_UNSIGNED_BYTE,
                      scaled.get());
        gluBuild2DMipmaps(target, im.channels, width, height, format, GL_UNSIGNED_BYTE, scaled.get());
    }
    glPopClientAttrib();
}

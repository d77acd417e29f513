#include "gfx/mipmaps.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <memory>

#include "formats/settings.h"
#include "gfx/pixel_format.h"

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

void create_mipmap_texture(unsigned texture, const image& im) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    build_mipmaps_from_image(GL_TEXTURE_2D, gl_pixel_format(im.channels), im,
                             global_settings.performance.texture_reduction);
}

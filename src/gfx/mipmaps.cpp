#include "gfx/mipmaps.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>

#include "formats/settings.h"
#include "gfx/pixel_format.h"

int reduced_texture_side(int side, int reduction) {
    if (reduction <= 1) return side;
    return 4 * ((side / reduction + 3) / 4) + 4;
}

namespace {

// Level 0 from the pixels, the smaller levels made by the GL; GLU builds them only where the GL
// cannot (before 3.0, without the framebuffer extension).
void upload_with_mipmaps(unsigned target, int channels, int width, int height, unsigned format,
                         const unsigned char* pixels) {
    if (!glGenerateMipmap) {
        gluBuild2DMipmaps(target, channels, width, height, format, GL_UNSIGNED_BYTE, pixels);
        return;
    }
    glTexImage2D(target, 0, channels, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(target);
}

// Halves the sides until both fit the GL's largest texture.
void fit_to_texture_limit(int& width, int& height) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (limit <= 0) return;
    while (width > limit || height > limit) {
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
}

}  // namespace

void build_mipmaps_from_image(unsigned target, unsigned format, const image& im, int reduction) {
    if (!image_is_consistent(im) || !im.data || im.channels > 4) return;
    // Image rows are not padded, whatever the caller left in the unpack state.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    int width = reduced_texture_side(im.width, reduction);
    int height = reduced_texture_side(im.height, reduction);
    fit_to_texture_limit(width, height);
    if (width == im.width && height == im.height) {
        upload_with_mipmaps(target, im.channels, width, height, format, im.data);
    } else {
        auto scaled = std::make_unique<unsigned char[]>(size_t(width) * height * im.channels);
        gluScaleImage(format, im.width, im.height, GL_UNSIGNED_BYTE, im.data, width, height, GL_UNSIGNED_BYTE,
                      scaled.get());
        upload_with_mipmaps(target, im.channels, width, height, format, scaled.get());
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

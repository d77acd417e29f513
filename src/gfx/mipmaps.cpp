#include "gfx/mipmaps.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "formats/settings.h"
#include "gfx/pixel_format.h"

int reduced_texture_side(int side, int reduction) {
    if (reduction <= 1) return side;
    return 4 * ((side / reduction + 3) / 4) + 4;
}

namespace {

// One level down: each texel the rounded mean of the 2 x 2 texels above it (2 x 1 where a side is
// already 1); an odd side drops its last row or column, as the GL's own level sizes do.
void halve_level(const unsigned char* source, int width, int height, int channels, unsigned char* target) {
    const int half_width = std::max(width / 2, 1), half_height = std::max(height / 2, 1);
    const size_t row = size_t(width) * size_t(channels);
    const size_t step_x = width > 1 ? size_t(channels) : 0, step_y = height > 1 ? row : 0;
    for (int y = 0; y < half_height; ++y) {
        const unsigned char* above = source + size_t(2 * y) * step_y;
        for (int x = 0; x < half_width; ++x) {
            const unsigned char* p = above + size_t(2 * x) * step_x;
            for (int k = 0; k < channels; ++k)
                *target++ =
                    (unsigned char)((p[k] + p[k + step_x] + p[k + step_y] + p[k + step_x + step_y] + 2) >> 2);
        }
    }
}

// Level 0 from the pixels, every smaller level down to 1 x 1 made here. Measured on a software GL:
// GLU's builder is slower, and glGenerateMipmap compiles drawing code for each pixel format it meets
// (tens of milliseconds each, more than the upload of a small texture).
void upload_with_mipmaps(unsigned target, int channels, int width, int height, unsigned format,
                         const unsigned char* pixels) {
    glTexImage2D(target, 0, channels, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    // Kept from texture to texture (all on the GL thread): fresh memory is costly to touch.
    thread_local std::vector<unsigned char> levels[2];
    const unsigned char* above = pixels;
    for (int level = 1; width > 1 || height > 1; ++level) {
        std::vector<unsigned char>& next = levels[level % 2];
        const int half_width = std::max(width / 2, 1), half_height = std::max(height / 2, 1);
        next.resize(size_t(half_width) * size_t(half_height) * size_t(channels));
        halve_level(above, width, height, channels, next.data());
        glTexImage2D(target, level, channels, half_width, half_height, 0, format, GL_UNSIGNED_BYTE,
                     next.data());
        above = next.data();
        width = half_width;
        height = half_height;
    }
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

#include "gfx/gl_font.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "formats/locks.h"
#include "gfx/image.h"
#include "gfx/image_files.h"

gl_font glyph_font;

namespace {

// The page's texture levels: the atlas's own, then halvings of its last while its cells' side is
// even, so that text drawn at any fraction of a cell samples its glyphs' averaged ink instead of
// points between their strokes, and every texel of a level still lies in one cell.
int texture_level_count(const gl_font& font) {
    if (font.levels.empty()) return 0;
    int count = int(font.levels.size());
    for (int cell = font.levels.back().cell_size; cell > 1 && cell % 2 == 0; cell /= 2) ++count;
    return count;
}

// The square level of side `width` halved into `out` by averages of 2 x 2 texels, rounded.
void halve_level(const uint8_t* level, int width, std::vector<uint8_t>& out) {
    const int half = width / 2;
    out.resize(size_t(half) * size_t(half));
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
            const uint8_t* p = level + size_t(2 * y) * size_t(width) + size_t(2 * x);
            out[size_t(y) * size_t(half) + size_t(x)] =
                uint8_t((p[0] + p[1] + p[width] + p[width + 1] + 2) / 4);
        }
}

void upload_level(int level, int width, const uint8_t* data, bool specify) {
    if (specify)
        glTexImage2D(GL_TEXTURE_2D, level, GL_ALPHA, width, width, 0, GL_ALPHA, GL_UNSIGNED_BYTE, data);
    else
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, width, GL_ALPHA, GL_UNSIGNED_BYTE, data);
}

void upload_page_levels(const gl_font& font, int page, bool specify) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* pixels = font.page(page);
    for (const bmp_font_buffer_info& level : font.levels)
        upload_level(level.level, level.width, pixels + level.offset, specify);
    const bmp_font_buffer_info& last = font.levels.back();
    const uint8_t* source = pixels + last.offset;
    std::vector<uint8_t> reduced[2];
    for (int level = int(font.levels.size()), width = last.width; level < texture_level_count(font);
         ++level) {
        std::vector<uint8_t>& target = reduced[level % 2];
        halve_level(source, width, target);
        width /= 2;
        upload_level(level, width, target.data(), specify);
        source = target.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Parameters and storage of every level: for a new texture, and for one whose atlas was rebuilt
// (its size or level count may differ).
void specify_page_texture(const gl_font& font, int page) {
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const int levels = texture_level_count(font);
    if (levels <= 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
        // Half a level finer than the footprint: text of the usual sizes stays sharp.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.5f);
    }
    upload_page_levels(font, page, true);
}

// Binds the page's texture, creating the missing ones up to it and refilling it when its glyph
// count changed since it was last filled.
void bind_page_texture(gl_font& font, int page) {
    while (font.textures.size() <= size_t(page)) {
        const int index = int(font.textures.size());
        GLuint texture = 0;
        glGenTextures(1, &texture);
        font.textures.push_back({font.page_glyph_count(index), texture});
        glBindTexture(GL_TEXTURE_2D, texture);
        specify_page_texture(font, index);
        if (index == page) return;
    }
    gl_font_info& info = font.textures[size_t(page)];
    glBindTexture(GL_TEXTURE_2D, info.texture);
    const int count = font.page_glyph_count(page);
    if (info.glyph_count == count) return;
    if (info.glyph_count < 0)
        specify_page_texture(font, page);
    else
        upload_page_levels(font, page, false);
    info.glyph_count = count;
}

// Pixels a unit along x and along y of the current model-view, at its origin.
void pixels_per_unit(float& along_x, float& along_y) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble p[3][3];
    const GLdouble at[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int k = 0; k < 3; ++k)
        if (gluProject(at[k][0], at[k][1], 0, modelview, projection, viewport, &p[k][0], &p[k][1],
                       &p[k][2]) != GL_TRUE)
            return;
    const auto distance = [&p](int k) {
        const double d = std::hypot(p[k][0] - p[0][0], p[k][1] - p[0][1]);
        return std::isfinite(d) ? float(d) : 0.0f;
    };
    along_x = distance(1);
    along_y = distance(2);
}

// A quad side [low, high] narrower than `minimum` widened about its middle to it, its texture span
// with it at the same texels a unit but never past [tex_min, tex_max], the glyph's own cell.
void widen(float& low, float& high, float& tex_low, float& tex_high, float minimum, float tex_min,
           float tex_max) {
    const float size = high - low;
    if (size <= 0 || !(size < minimum)) return;
    const float grow = (minimum - size) / 2, tex_grow = grow * (tex_high - tex_low) / size;
    low -= grow;
    high += grow;
    tex_low = std::max(tex_low - tex_grow, tex_min);
    tex_high = std::min(tex_high + tex_grow, tex_max);
}

// A quad's least extent in pixels: a pixel and a little, so that it always holds a pixel centre.
constexpr float GLYPH_PIXELS = 1.0625f;
// Text of smaller cells is too small to read: its glyphs fade as they shrink instead of each
// keeping a pixel, which would turn a far label into a blot.
constexpr float LEGIBLE_CELL_PIXELS = 4;

}  // namespace

glyph_batch::glyph_batch(gl_font& font) : font(font) {
    pixels_per_unit(pixels_x, pixels_y);
}

const bmp_font_char_info& glyph_batch::add(uint32_t code_point, float x, float y, float scale) {
    const bmp_font_char_info& info = get_font_char_info(font, code_point);
    if (info.width <= 0 || info.rows <= 0 || !font.page(info.page)) return info;
    const bool filled = size_t(info.page) < font.textures.size() &&
                        font.textures[size_t(info.page)].glyph_count == font.page_glyph_count(info.page);
    if (!drawing || info.page != page || !filled) {
        end();
        bind_page_texture(font, info.page);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
        glBegin(GL_QUADS);
        drawing = true;
        page = info.page;
    }
    float left = x + scale * info.left, right = x + scale * info.right;
    float bottom = y + scale * info.bottom, top = y + scale * info.top;
    float tex_left = info.tex_left, tex_right = info.tex_right;
    float tex_bottom = info.tex_bottom, tex_top = info.tex_top;
    if (scale * std::min(pixels_x, pixels_y) >= LEGIBLE_CELL_PIXELS) {
        const float page_width = float(font.page_width), cell = float(font.cell_size);
        widen(left, right, tex_left, tex_right, GLYPH_PIXELS / pixels_x, float(info.x) / page_width,
              (float(info.x) + cell) / page_width);
        widen(bottom, top, tex_bottom, tex_top, GLYPH_PIXELS / pixels_y, float(info.y) / page_width,
              (float(info.y) + cell) / page_width);
    }
    glTexCoord2f(tex_left, tex_bottom);
    glVertex2f(left, bottom);
    glTexCoord2f(tex_right, tex_bottom);
    glVertex2f(right, bottom);
    glTexCoord2f(tex_right, tex_top);
    glVertex2f(right, top);
    glTexCoord2f(tex_left, tex_top);
    glVertex2f(left, top);
    return info;
}

void glyph_batch::end() {
    if (drawing) glEnd();
    drawing = false;
}

void mark_font_textures_stale(gl_font& font) {
    for (gl_font_info& info : font.textures) info.glyph_count = -1;
}

bool save_font_page(const std::string& file_name, int page, int level) {
    const std::lock_guard lock(font_lock());
    const uint8_t* pixels = glyph_font.page(page);
    if (!pixels || level < 0 || size_t(level) >= glyph_font.levels.size()) return false;
    const bmp_font_buffer_info& info = glyph_font.levels[size_t(level)];
    image im;
    im.resize(info.width, info.width, 1);
    std::memcpy(im.data, pixels + info.offset, size_t(info.byte_size));
    return save_image_file(im, file_name).empty();
}

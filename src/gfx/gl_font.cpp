#include "gfx/gl_font.h"

#include <GL/glew.h>

#include <cstring>

#include "formats/locks.h"
#include "gfx/image.h"
#include "gfx/png_file.h"

gl_font glyph_font;

namespace {

void upload_page_levels(const gl_font& font, int page, bool specify) {
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const uint8_t* pixels = font.page(page);
    for (const bmp_font_buffer_info& level : font.levels) {
        const uint8_t* data = pixels + level.offset;
        if (specify)
            glTexImage2D(GL_TEXTURE_2D, level.level, GL_ALPHA, level.width, level.width, 0, GL_ALPHA,
                         GL_UNSIGNED_BYTE, data);
        else
            glTexSubImage2D(GL_TEXTURE_2D, level.level, 0, 0, level.width, level.width, GL_ALPHA,
                            GL_UNSIGNED_BYTE, data);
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
    if (font.levels.size() <= 1) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(font.levels.size()) - 1);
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

}  // namespace

float draw_glyph(gl_font& font, uint32_t code_point) {
    glyph_batch batch(font);
    const bmp_font_char_info& info = batch.add(code_point, 0, 0, 1);
    batch.end();
    glTranslatef(info.advance, info.advance_up, 0);
    return info.advance;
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
    const float left = x + scale * info.left, right = x + scale * info.right;
    const float bottom = y + scale * info.bottom, top = y + scale * info.top;
    glTexCoord2f(info.tex_left, info.tex_bottom);
    glVertex2f(left, bottom);
    glTexCoord2f(info.tex_right, info.tex_bottom);
    glVertex2f(right, bottom);
    glTexCoord2f(info.tex_right, info.tex_top);
    glVertex2f(right, top);
    glTexCoord2f(info.tex_left, info.tex_top);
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
    return save_png(im, file_name);
}

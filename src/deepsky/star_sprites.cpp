/*
 * Builds the two star glow images and uploads each as a mipmapped texture, then draws single quads
 * cut from the colour strip. The colour strip gets one glow per temperature of the blackbody
 * table. The tint sprite comes from the other make_glow_texture overload at 128 pixels. Both init
 * functions call glGenTextures, so they need a current GL context.
 */
#include "deepsky/star_sprites.h"

#include <GL/glew.h>

#include "gfx/glow_texture.h"
#include "gfx/mipmaps.h"

unsigned color_sprite_texture = 0;

namespace {

unsigned tint_sprite_texture = 0;
constexpr int SPRITE_SIZE = 128;

// Makes one new texture name and fills it with the image and its mipmaps. The image itself is not
// kept, so callers can let it go out of scope.
unsigned upload(const image& im) {
    unsigned name = 0;
    glGenTextures(1, &name);
    create_mipmap_texture(name, im);
    return name;
}

}  // namespace

void make_color_sprite_strip(const blackbody_color_table& table, image& im, int size, float p, float q) {
    std::vector<vector3<float>> colors;
    // One colour per table temperature in table order: blackbody XYZ converted to linear sRGB,
    // which becomes the strip's cells from left to right.
    for (float t : table.temperatures) colors.push_back(xyz_to_linear_srgb(blackbody_xyz(t)));
    make_glow_texture(im, colors, size, p, q);
}

void make_star_sprite_image(image& im, float p, float q) {
    make_glow_texture(im, SPRITE_SIZE, p, q);
}

void init_s_star_sprite_texture() {
    image im;
    make_color_sprite_strip(star_color_table, im, SPRITE_SIZE, 0.35f, 4.0f);
    color_sprite_texture = upload(im);
}

void init_star_texture() {
    image im;
    make_star_sprite_image(im, 0.5f, 4.0f);
    tint_sprite_texture = upload(im);
}

unsigned star_sprite_texture() {
    return tint_sprite_texture;
}

void draw_color_sprite_quad(const vector3<double>& c, const vector3<double>& r, const vector3<double>& u,
                            int color_class) {
    // A table with n of 0 is drawn as one cell, so the cell width never divides by zero.
    draw_sprite_strip_quad(c, r, u, color_class, float(star_color_table.n > 0 ? star_color_table.n : 1));
}

void draw_sprite_strip_quad(const vector3<double>& c, const vector3<double>& r, const vector3<double>& u,
                            int color_class, float classes) {
    // Cell `color_class` covers s from color_class/classes to (color_class+1)/classes. For
    // example, class 2 of 8 gives s0 = 0.25 and s1 = 0.375. The +right corner takes s1 at t 1 and
    // the -right corner s0 at t 0, so the quad spans exactly one cell.
    const float s0 = float(color_class) / classes, s1 = float(color_class + 1) / classes;
    glBegin(GL_QUADS);
    glTexCoord2f(s1, 1);
    glVertex3d(c.x + r.x, c.y + r.y, c.z + r.z);
    glTexCoord2f(s0, 1);
    glVertex3d(c.x + u.x, c.y + u.y, c.z + u.z);
    glTexCoord2f(s0, 0);
    glVertex3d(c.x - r.x, c.y - r.y, c.z - r.z);
    glTexCoord2f(s1, 0);
    glVertex3d(c.x - u.x, c.y - u.y, c.z - u.z);
    glEnd();
}

#pragma once
// The two glow textures of the stars: the colour-sprite strip (one glow per temperature class,
// shared by every star-like object) and the strip of eight fixed tints of the solar-system bodies.
#include "deepsky/blackbody.h"
#include "gfx/image.h"

extern unsigned color_sprite_texture;

// One size x size glow per class of the table, its colour the class temperature's.
void make_color_sprite_strip(const blackbody_color_table& table, image& im, int size, float p, float q);
// The eight tints, 128 pixels each.
void make_star_sprite_image(image& im, float p, float q);
// The star sprite textures, and the colour sprite (0 for none).
void init_star_texture();
void init_s_star_sprite_texture();
unsigned star_sprite_texture();

// One quad of the colour-sprite strip in the cell of `color_class`, its corners centre + right,
// centre + up, centre - right and centre - up. The caller binds the texture and sets the colour and
// blending. Main thread, context current.
void draw_color_sprite_quad(const vector3<double>& centre, const vector3<double>& right,
                            const vector3<double>& up, int color_class);
// The same in a strip of `classes` cells.
void draw_sprite_strip_quad(const vector3<double>& centre, const vector3<double>& right,
                            const vector3<double>& up, int color_class, float classes);

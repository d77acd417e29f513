/*
 * Draws one S star as a camera-facing quad cut from the colour-sprite texture, blended additively
 * and coloured by the star's color_class in s_stars. An entry with no offset, or with an index
 * outside s_stars, draws nothing.
 */
#include "deepsky/s_star_drawing.h"

#include <GL/glew.h>

#include "core/kvl_object.h"
#include "core/s_star_records.h"
#include "deepsky/star_sprites.h"
#include "gfx/kvl_draw_struct.h"

namespace {

void set_sprite_state() {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    // Depth writes are off so that overlapping sprites do not cut each other out.
    glDepthMask(GL_FALSE);
    glBindTexture(GL_TEXTURE_2D, color_sprite_texture);
    glColor4f(1, 1, 1, 1);
}

}  // namespace

void draw_s_star(const kvl_draw_struct& view, int, const kvl_object& entry, bool) {
    if (entry.offset.norm2() < 1e-100) return;
    if (entry.index < 0 || size_t(entry.index) >= s_stars.size()) return;
    set_sprite_state();
    const double h = 2 * entry.pull_in * entry.size;
    draw_color_sprite_quad(entry.offset, widened(view.camera_right) * h, widened(view.camera_up) * h,
                           s_stars[size_t(entry.index)].color_class);
}

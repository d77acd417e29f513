/*
 * Sets and restores the fixed-function GL state that the draw list's entries expect, and draws the
 * small-object marker.
 */
#include "gfx/draw_list_state.h"

#include <GL/glew.h>

#include <cmath>

#include "gfx/billboards.h"
#include "gfx/kvl_draw_struct.h"

void push_draw_list_state() {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
}

void pop_draw_list_state() {
    glPopAttrib();
    // Texturing is forced off after the pop, whatever the saved state held.
    glDisable(GL_TEXTURE_2D);
}

void reset_draw_list_state() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void draw_point_marker(const kvl_draw_struct& draw, const vector3<double>& offset, float fade,
                       bool additive) {
    const double d2 = offset.norm2();
    // The negated test also refuses NaN; an offset whose squared length is under 1e-100, at the
    // eye, draws nothing.
    if (!(d2 >= 1e-100)) return;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(fade, fade, fade, 1);
    // An angular size: the quad grows with the distance.
    draw_point(draw, 0.0018f, float(std::sqrt(d2)), offset, draw.camera_right, draw.camera_up);
}

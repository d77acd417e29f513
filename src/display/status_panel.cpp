/*
 * begin_status_panel saves the enable bits, dims the whole viewport with translucent black in a
 * 2-D overlay, and leaves a centred pen scaled by 16 with y flipped. end_status_panel closes the
 * overlay and restores those bits.
 */
#include "display/status_panel.h"

#include <GL/glew.h>

#include "gfx/gl_window_helpers.h"

void begin_status_panel(int width, int height, float dim_alpha, float r, float g, float b) {
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glViewport(0, 0, width, height);
    begin_2d_overlay(true);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0, 0, 0, dim_alpha);
    glRecti(0, 0, width, height);
    glDisable(GL_BLEND);
    glColor3f(r, g, b);
    // Integer halving: a width of 801 puts the pen at 400.
    glTranslatef(float(width / 2), float(height / 2), 0);
    glScalef(16, -16, 16);
}

void end_status_panel() {
    end_2d_overlay();
    glPopAttrib();
}

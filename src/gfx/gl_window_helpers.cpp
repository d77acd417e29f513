/*
 * Makes a context current or releases it, sets the swap interval, and opens and closes the 2-D
 * overlay bracket. Each begin variant pushes one attribute group plus one matrix on each of the
 * projection and model-view stacks, so it needs exactly one end_2d_overlay.
 */
#include "gfx/gl_window_helpers.h"

#include <GL/glew.h>

#include "gfx/gl_context_setup.h"

bool make_context_current(gl_context_handle context, window_handle window) {
    if (!context) return false;
    if (!window) {
        release_gl_current();
        return true;
    }
    return make_gl_current(window, context);
}

void set_vsync(bool on) {
    if (swap_interval_fn) swap_interval_fn(on ? 1 : 0);
}

void begin_2d_overlay_rect(double left, double right, double bottom, double top) {
    glPushAttrib(GL_TEXTURE_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(left, right, bottom, top, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
}

void begin_2d_overlay(bool top_down) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Sums are taken in double so x + width cannot overflow; for a top-down (0, 0, 800, 600)
    // viewport, bottom is 600 and top is 0.
    const double left = viewport[0], right = double(viewport[0]) + viewport[2];
    const double low = viewport[1], high = double(viewport[1]) + viewport[3];
    if (top_down)
        begin_2d_overlay_rect(left, right, high, low);
    else
        begin_2d_overlay_rect(left, right, low, high);
}

void begin_2d_overlay_viewport(int x, int y, int width, int height) {
    begin_2d_overlay(true);
    // The viewport changes after GL_VIEWPORT_BIT was pushed, so end_2d_overlay restores the old
    // one, while the projection still spans the old viewport.
    glViewport(x, y, width, height);
}

void end_2d_overlay() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

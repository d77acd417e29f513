/*
 * Immediate-mode helpers for overlay text, an outline square and a black occluding sphere, each
 * setting the GL state it needs.
 */
#include "gfx/draw_helpers.h"

#include <GL/glew.h>

#include <mutex>

#include "formats/locks.h"
#include "gfx/sphere_drawing.h"
#include "gfx/text_draw.h"

void draw_text_aligned(std::string_view text, int align, bool new_line) {
    glPushMatrix();
    {
        // The glyph font is shared, so drawing holds font_lock; the lock is released before the
        // matrix is popped.
        const std::lock_guard lock(font_lock());
        if (align == ALIGN_CENTER)
            draw_text_utf8_centered(glyph_font, text, true);
        else if (align == ALIGN_RIGHT)
            draw_text_utf8_right(glyph_font, text, true);
        else
            draw_text_utf8(glyph_font, text, true);
    }
    glPopMatrix();
    // Moves one unit down so the next call draws the following line.
    if (new_line) glTranslatef(0, -1, 0);
}

void draw_unit_square() {
    glColor3f(1, 1, 1);
    glLineWidth(1);
    glBegin(GL_LINE_LOOP);
    glVertex2f(-5, -5);
    glVertex2f(5, -5);
    glVertex2f(5, 5);
    glVertex2f(-5, 5);
    glEnd();
}

void prepare_black_sphere() {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_NORMALIZE);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glColor3f(0, 0, 0);
    draw_textured_sphere_ex(false, false);
}

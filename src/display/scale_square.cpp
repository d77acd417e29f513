/*
 * Draws line squares centred on the view target, with sides of 10^i metres for i from 0 to
 * SCALE_SQUARE_COUNT-1, each faded by how its side compares with the eye's distance to the target.
 * draw_scale_square sets the GL state, moves to the target and applies the world_to_gl scale.
 * Then, for each exponent, it takes an alpha from scale_square_opacity and skips the squares that
 * come out hidden. draw_square and draw_caption both draw inside that shared matrix.
 */
#include "display/scale_square.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/constants.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/label.h"
#include "gfx/text_draw.h"
#include "script/switches.h"

namespace {

// Side-to-distance ratios outside this range are hidden; the two fades also reach zero at these
// ends.
constexpr float SMALLEST = 0.01f, LARGEST = 5;

// Outline of a square of side 2*half about the current origin, in the x-y plane of the current
// matrix; the caller sets the colour.
void draw_square(float half) {
    glBegin(GL_LINE_LOOP);
    glVertex2f(-half, -half);
    glVertex2f(half, -half);
    glVertex2f(half, half);
    glVertex2f(-half, half);
    glEnd();
}

// "10", the exponent raised at half size, then "m", from the square's upper right corner.
void draw_caption(int exponent, float half, float size, const RGBAf& color, float alpha) {
    // Exponents here run from 0 to 27, far inside 16 characters.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", exponent);
    glColor4f(color.r, color.g, color.b, color.a * alpha);
    glPushMatrix();
    glTranslatef(half, half, 0);
    // From here on, the offsets 0.6 and 0.5 are in units of the scaled text.
    glScalef(size, size, size);
    const std::lock_guard lock(font_lock());
    draw_text_utf8(glyph_font, "10", false);
    glPushMatrix();
    glTranslatef(0, 0.6f, 0);
    glScalef(0.5f, 0.5f, 0.5f);
    draw_text_utf8(glyph_font, digits, false);
    glPopMatrix();
    // The exponent was drawn at half scale, so the pen moves by half its measured width before
    // "m".
    float width = 0, scale = 1;
    text_measure_utf8(glyph_font, digits, width, scale);
    glTranslatef(width * 0.5f, 0, 0);
    draw_text_utf8(glyph_font, "m", false);
    glPopMatrix();
}

}  // namespace

// The ratio e is side over distance. Inside the fade bands the opacity is linear: e = 4.7 gives
// 0.9*0.3/0.6 = 0.45, and e = 0.03 gives 0.9*0.02/0.04 = 0.45. Both bands meet 0.9 at 4.4 and
// 0.05, so the curve has no jump.
float scale_square_opacity(float e) {
    if (e < SMALLEST || e > LARGEST) return 0;
    if (e > 4.4f) return 0.9f * std::abs(e - LARGEST) / 0.6f;
    if (e < 0.05f) return 0.9f * std::abs(e - SMALLEST) / 0.04f;
    return 0.9f;
}

void draw_scale_square(const kvl_draw_struct& draw) {
    const auto& s = global_settings;
    const RGBAf line = label_color_of_key("ScaleSquare");
    const RGBAf text = label_color_of_key("ScaleSquareText");
    // A zero, negative or NaN pixel size or scale would divide by zero in the line width and the
    // text size below.
    if (!(draw.pixel_size > 0) || !(draw.world_to_gl > 0)) return;
    // The width is scaled by the line-width size factor and divided by the pixel size in
    // thousandths; a pixel size of 0.002 halves it.
    glLineWidth(s.color.scale_width * draw.size_factors[1] / (draw.pixel_size / 0.001f));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glPushMatrix();
    const vector3<double> t = draw.target_position - draw.eye_position;
    glTranslated(t.x, t.y, t.z);
    // eye_scale only feeds the caption size.
    const float eye_scale = toward_eye_pos(draw.render_camera);
    glScaled(draw.world_to_gl, draw.world_to_gl, draw.world_to_gl);
    const double w = (draw.target_position - draw.eye_position).norm();
    // The division by world_to_gl cancels the glScaled above, so the captions keep their size
    // whatever the world scale.
    const float text_size = s.color.scale_text_size * draw.label_size *
                            (eye_scale / s.configuration.screen_z) * s.configuration.screen_w / 180 /
                            float(draw.world_to_gl);
    for (int i = 0; i < SCALE_SQUARE_COUNT; ++i) {
        const float side = float(std::pow(10.0, i) * M_TO_PC);
        // With the eye exactly on the target, w is 0 and every square is hidden.
        const float a = w > 0 ? scale_square_opacity(float(side / w)) : 0.0f;
        if (a <= 0) continue;
        glColor4f(line.r, line.g, line.b, line.a * a);
        draw_square(side / 2);
        // The caption fades with the same alpha as its square.
        if (is_switch_on(SWITCH_PLANET_NAME)) draw_caption(i, side / 2, text_size, text, a);
    }
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
}

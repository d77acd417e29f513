/*
 * Draws the logo and on-screen credits overlays, either in pixels per composited view or fixed to
 * the camera inside the HUD frame. translate_to_corner moves the origin to the configured corner.
 * The logo quad is then offset in units of its half size, and the credits pen is placed by
 * place_credits, which shrinks the text to fit beside the window buttons. logo_quad_rect,
 * logo_screen_rect and credits_screen_pen repeat the drawing's placement arithmetic in pixels
 * without any GL calls. In the space view, the credits switch to the survey text once distant
 * galaxies or quasars are shown at a large enough view scale.
 */
#include "guides/logo_credits.h"

#include <GL/glew.h>

#include <algorithm>
#include <mutex>

#include "formats/color_table.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/gl_font.h"
#include "gfx/gl_resources.h"
#include "gfx/gl_window_helpers.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "gfx/window_button_size.h"
#include "guides/hud_frame.h"
#include "guides/hud_readouts.h"
#include "guides/subtitle_drawing.h"
#include "script/switches.h"

namespace {

bool is_right(int position) {
    return position == TOP_RIGHT || position == BOTTOM_RIGHT;
}

bool is_top(int position) {
    return position == TOP_LEFT || position == TOP_RIGHT;
}

// The corner point of a frame spanning (0, 0) to (x, y), or centred on the origin when `centred`.
void translate_to_corner(float x, float y, int position, bool centred) {
    const float left = centred ? -x / 2 : 0, bottom = centred ? -y / 2 : 0;
    // Top corners sit at y = height, so y grows upward in these overlays.
    glTranslatef(is_right(position) ? left + x : left, is_top(position) ? bottom + y : bottom, 0);
}

RGBAf faded(const char* key, float alpha) {
    RGBAf c = color_at(resolve_color_index(key));
    c.a *= alpha;
    return c;
}

// The logo quad's offset from the corner in units of its half width and half height.
void corner_offset(float margin, int position, float& dx, float& dy) {
    // In half-width units the horizontal gap is 2 * margin * LOGO_ASPECT * s pixels, and in
    // half-height units the vertical gap is the same. The margin is therefore equal on both axes.
    // For example, margin 0.1 gives dx = 1 + 0.2 * LOGO_ASPECT and dy = 1.2.
    dx = 1 + LOGO_ASPECT * 2 * margin;
    dy = 1 + 2 * margin;
    if (is_right(position)) dx = -dx;
    if (is_top(position)) dy = -dy;
}

// The window buttons at the right end of the corner's edge, in pixels: the time pair, two buttons
// wide, at the top, and the zoom pair, one wide, at the bottom.
float buttons_width(int position) {
    return float(WINDOW_BUTTON_SIZE) * (is_top(position) ? 2 : 1);
}

// Draws the credits with the pen placed from the current corner point.
void draw_credits_at(const credits_pen& pen, const std::string& text) {
    glTranslatef(pen.x, pen.y, 0);
    glScalef(pen.scale, pen.scale, pen.scale);
    draw_text_utf8(glyph_font, text, true);
}

void draw_logo_screen(const kvl_draw_struct&, int width, int height) {
    if (!is_switch_on(SWITCH_QUVO_LOGO_DISP)) return;
    const auto& logo = global_settings.logo;
    glPushMatrix();
    translate_to_corner(float(width), float(height), logo.position, false);
    // The logo's half width is 14% of the shorter window side times the configured size.
    draw_logo_quad(float(std::min(width, height)) * 0.14f * logo.size, logo.margin, logo.position);
    glPopMatrix();
}

void draw_credits_screen(const kvl_draw_struct& draw, int width, int height) {
    if (!is_switch_on(SWITCH_ON_SCREEN_CREDITS_DISP)) return;
    const auto& credits = global_settings.on_screen_credits;
    glPushMatrix();
    translate_to_corner(float(width), float(height), credits.position, false);
    draw_credits_text(draw, float(std::min(width, height)) * 0.02f * credits.size, credits.margin,
                      credits.position, float(width), 1);
    glPopMatrix();
}

// The HUD frame's extent: ScreenW on the shorter side of the view.
void hud_extent(const kvl_draw_struct& draw, float& x, float& y) {
    const float w = global_settings.configuration.screen_w;
    const view_rect& v = draw.viewport;
    const float a = v.width > 0 && v.height > 0 ? float(v.width) / float(v.height) : 1;
    // With aspect 1.5 and screen_w 180, the frame spans 270 by 180.
    x = w * std::max(a, 1.0f);
    y = w * std::max(1.0f, 1 / a);
}

}  // namespace

overlay_rect logo_quad_rect(float corner_x, float corner_y, float s, float margin, int position) {
    float dx = 0, dy = 0;
    corner_offset(margin, position, dx, dy);
    // The quad's centre matches what draw_logo_quad reaches: scaled by (s, LOGO_ASPECT * s), then
    // translated by (dx, dy).
    const float cx = corner_x + dx * s, cy = corner_y + dy * LOGO_ASPECT * s;
    return {cx - s, cy - LOGO_ASPECT * s, cx + s, cy + LOGO_ASPECT * s};
}

overlay_rect logo_screen_rect(int width, int height, float size, float margin, int position) {
    const float s = float(std::min(width, height)) * 0.14f * size;
    return logo_quad_rect(is_right(position) ? float(width) : 0, is_top(position) ? float(height) : 0, s,
                          margin, position);
}

credits_pen place_credits(float s, float margin, int position, float text_width, float room, float buttons) {
    // Smaller until the text and its margins fit across the frame beside the buttons.
    const float across = text_width + 2 * margin;
    // Example: text_width 10, margin 1, s 20, room 200 and buttons 40 give 240 > 160, so s becomes
    // 160 / 12 ≈ 13.3. If the buttons take all the room, s becomes 0.
    if (across > 0 && across * s > room - buttons) s = std::max(room - buttons, 0.0f) / across;
    // On the right side the text ends one margin short of the buttons. On the left it starts one
    // margin in from the edge.
    const float x = is_right(position) ? -buttons - (margin + text_width) * s : margin * s;
    // At the top, the pen drops one text height plus the margin below the edge.
    const float y = (is_top(position) ? -1 - margin : margin) * s;
    return {x, y, s};
}

credits_pen credits_screen_pen(int width, int height, float size, float margin, int position,
                               float text_width) {
    const credits_pen pen = place_credits(float(std::min(width, height)) * 0.02f * size, margin, position,
                                          text_width, float(width), buttons_width(position));
    // The pen is relative to the corner, so the corner's pixel position is added to it. This
    // matches draw_credits_screen, where the pixel size is 1.
    return {(is_right(position) ? float(width) : 0) + pen.x, (is_top(position) ? float(height) : 0) + pen.y,
            pen.scale};
}

bool credits_need_survey_text(int main_mode, bool distant_galaxies, bool quasars, double view_scale) {
    // Outside the space view the plain credits are always used. The two scale thresholds apply
    // separately to galaxies and quasars.
    if (main_mode != MODE_MAIN_SPACE) return false;
    return (distant_galaxies && view_scale > 5e7) || (quasars && view_scale > 5e8);
}

std::string credits_key(const kvl_draw_struct& draw) {
    const bool survey = credits_need_survey_text(draw.main_mode, is_switch_on(SWITCH_DISTANT_GALAXY_DISP),
                                                 is_switch_on(SWITCH_QSO_DISP), draw.view_scale);
    return survey ? "CREDITS_TEXT_SDSS" : "CREDITS_TEXT";
}

void draw_logo_quad(float s, float margin, int position) {
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    const RGBAf c = faded("QUVO_Logo", global_settings.color.logo_alpha);
    glColor4f(c.r, c.g, c.b, c.a);
    glBindTexture(GL_TEXTURE_2D, logo_texture);
    // Scaling comes before the translation, so (dx, dy) is measured in half-size units of the
    // quad.
    glScalef(s, LOGO_ASPECT * s, s);
    float dx = 0, dy = 0;
    corner_offset(margin, position, dx, dy);
    glTranslatef(dx, dy, 0);
    glBegin(GL_QUADS);
    // The texture's (1, 1) corner maps to the quad's top right.
    glTexCoord2f(1, 1);
    glVertex2f(1, 1);
    glTexCoord2f(0, 1);
    glVertex2f(-1, 1);
    glTexCoord2f(0, 0);
    glVertex2f(-1, -1);
    glTexCoord2f(1, 0);
    glVertex2f(1, -1);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void draw_credits_text(const kvl_draw_struct& draw, float s, float margin, int position, float room,
                       float pixel) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    const RGBAf c = faded("OnScreenCredits", global_settings.color.on_screen_credits_alpha);
    glColor4f(c.r, c.g, c.b, c.a);
    const std::string text = ui_text(credits_key(draw));
    // The font lock is held from measuring through drawing, so the width used for placement
    // belongs to the text that is drawn.
    const std::lock_guard lock(font_lock());
    float width = 0, scale = 1;
    font_measure_text(glyph_font, text, width, scale);
    // The button width is in pixels, and multiplying by `pixel` converts it to the frame's units.
    draw_credits_at(place_credits(s, margin, position, width, room, buttons_width(position) * pixel), text);
}

void draw_logo_and_credits_camera_fixed(const kvl_draw_struct& draw) {
    float x = 0, y = 0;
    hud_extent(draw, x, y);
    if (is_switch_on(SWITCH_QUVO_LOGO_DISP)) {
        const auto& logo = global_settings.logo;
        glPushMatrix();
        set_camera_fixed_modelview(draw);
        // The HUD frame is centred on the origin, so the corner is found from the centre.
        translate_to_corner(x, y, logo.position, true);
        draw_logo_quad(30 * logo.size, logo.margin, logo.position);
        glPopMatrix();
    }
    if (is_switch_on(SWITCH_ON_SCREEN_CREDITS_DISP)) {
        const auto& credits = global_settings.on_screen_credits;
        glPushMatrix();
        set_camera_fixed_modelview(draw);
        translate_to_corner(x, y, credits.position, true);
        const float s = credits.size * 2.5f * draw.label_size * global_settings.configuration.screen_w / 180;
        // Frame units per viewport pixel, so the buttons take the same share of the frame as they
        // do on screen.
        const float pixel = draw.viewport.width > 0 ? x / float(draw.viewport.width) : 0;
        draw_credits_text(draw, s, credits.margin, credits.position, x, pixel);
        glPopMatrix();
    }
}

void draw_screen_overlay(const kvl_draw_struct& draw, int width, int height) {
    draw_logo_screen(draw, width, height);
    draw_credits_screen(draw, width, height);
    draw_window_subtitles_screen(draw, width, height);
}

void draw_screen_overlays(const std::vector<const kvl_draw_struct*>& views, int width, int height) {
    glDisable(GL_TEXTURE_2D);
    GLint window[4];
    glGetIntegerv(GL_VIEWPORT, window);
    // Without a given size, each view is drawn at its own viewport size and the GL viewport is
    // left as it is.
    if (width > 0 && height > 0) glViewport(0, 0, width, height);
    // The overlays' colours do not leak into what is drawn after them.
    glPushAttrib(GL_CURRENT_BIT);
    begin_2d_overlay(false);
    for (const kvl_draw_struct* draw : views) {
        // Only composited views get these overlays. Others are skipped.
        if (!is_composited_view(*draw)) continue;
        const bool given = width > 0 && height > 0;
        draw_screen_overlay(*draw, given ? width : draw->viewport.width,
                            given ? height : draw->viewport.height);
    }
    end_2d_overlay();
    glPopAttrib();
    // The window viewport saved above is restored only when it was replaced.
    if (width > 0 && height > 0) glViewport(window[0], window[1], window[2], window[3]);
}

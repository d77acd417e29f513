/*
 * Draws the menu stack and the blackout quad. draw_menus places every menu at its level's offset
 * and fade in front of the camera. Each panel is then laid out, given a gradient background with
 * rounded corners, a highlight band and a border, and filled with its title, check marks, item
 * texts and child arrows. Colours are looked up by name on each use, and text goes through the
 * glyph font under the font lock.
 */
#include "display/menu_drawing.h"

#include <GL/glew.h>

#include <cmath>
#include <mutex>
#include <string>

#include "core/quaternion.h"
#include "display/menu_keyword_tables.h"
#include "display/menu_layout.h"
#include "formats/locks.h"
#include "formats/settings.h"
#include "gfx/text_draw.h"
#include "gfx/ui_format.h"
#include "gfx/ui_strings.h"
#include "guides/hud_frame.h"
#include "scene/camera_orientations.h"
#include "script/view_params.h"

namespace {

constexpr float GLYPH_SIZE = 0.6f;
constexpr float TITLE_LEFT = 0.4f;
constexpr size_t SPEED_TEXT_BYTES = 256;

// A copy: resolving a key the table lacks appends it, which would move the colours a reference holds.
// The caller holds the scene lock, as the view drawing does.
RGBAf menu_color(const std::string& key) {
    return color_at(resolve_color_index(key));
}

void set_color(const RGBAf& c, float alpha) {
    glColor4f(c.r, c.g, c.b, c.a * alpha);
}

text_extent measure_text(std::string_view text) {
    float width = 0, scale = 1;
    const std::lock_guard lock(font_lock());
    font_measure_text(glyph_font, text, width, scale);
    return {width, scale};
}

void draw_text(const std::string& text) {
    const std::lock_guard lock(font_lock());
    draw_text_utf8(glyph_font, text, false);
}

template <size_t N>
void draw_fan(const std::array<vector2<float>, N>& points) {
    glBegin(GL_TRIANGLE_FAN);
    for (const vector2<float>& p : points) glVertex3f(p.x, p.y, 0);
    glEnd();
}

// Colours each vertex by its depth below the panel top, blending from the top colour to the bottom
// one over the panel height.
struct panel_gradient {
    RGBAf top;
    RGBAf bottom;
    float height, alpha;
    void at(float y) const { set_menu_bg_color(top, bottom, height, y, alpha); }
    void vertex(float x, float y) const {
        at(y);
        glVertex2f(x, y);
    }
};

// Fills the panel from y 0 down to -Q as five quads: the top strip between the corners, the body
// above the band, the highlight band, the body below it, and the bottom strip.
void draw_body_quads(const panel_gradient& g, float P, float Q, float r, band b) {
    const float a = g.alpha;
    glBegin(GL_QUADS);
    // The top strip's upper edge takes the top colour directly, as the gradient would at y 0.
    set_color(g.top, a);
    glVertex2f(P - r, 0);
    glVertex2f(r, 0);
    g.vertex(r, -r);
    g.vertex(P - r, -r);
    g.vertex(P, -r);
    g.vertex(0, -r);
    g.vertex(0, b.top);
    g.vertex(P, b.top);
    set_color(menu_color("MenuHighlight1"), a);
    // The band's upper edge is MenuHighlight1 and its lower edge MenuHighlight2, so the band
    // shades between them instead of following the background.
    glVertex2f(P, b.top);
    glVertex2f(0, b.top);
    set_color(menu_color("MenuHighlight2"), a);
    glVertex2f(0, b.bottom);
    glVertex2f(P, b.bottom);
    g.vertex(P, b.bottom);
    g.vertex(0, b.bottom);
    g.vertex(0, r - Q);
    g.vertex(P, r - Q);
    g.vertex(P - r, r - Q);
    g.vertex(r, r - Q);
    g.vertex(r, -Q);
    g.vertex(P - r, -Q);
    glEnd();
}

// Each corner is a fan from its centre through its rim points, shaded by the same gradient so its
// colours match the adjoining strips.
void draw_corners(const panel_gradient& g, float P, float Q, float r) {
    const auto centres = corner_centres(P, Q, r);
    const auto rims = corner_rims(P, Q, r);
    for (size_t c = 0; c < 4; ++c) {
        glBegin(GL_TRIANGLE_FAN);
        g.vertex(centres[c].x, centres[c].y);
        for (const vector2<float>& p : rims[c]) g.vertex(p.x, p.y);
        glEnd();
    }
}

// Joins every corner rim's points in one line strip and ends at (r, 0) on the top edge.
void draw_border(float P, float Q, float r, float alpha) {
    set_color(menu_color("MenuBorder"), alpha);
    glLineWidth(global_settings.menu.bd_width);
    glBegin(GL_LINE_STRIP);
    for (const auto& rim : corner_rims(P, Q, r))
        for (const vector2<float>& p : rim) glVertex2f(p.x, p.y);
    glVertex2f(r, 0);
    glEnd();
}

// Steps down one row per item and draws a diamond only on checked items, so the marks stay aligned
// with their rows whatever earlier items hold.
void draw_check_column(const menu2& menu, float alpha) {
    set_color(menu_color("MenuSelect"), alpha);
    glPushMatrix();
    glTranslatef(0, global_settings.menu.triangle_dy - 0.15f, 0);
    for (const menu_item2& item : menu.items) {
        if (menu_item_checked(item)) draw_fan(check_diamond(GLYPH_SIZE));
        glTranslatef(0, -1, 0);
    }
    glPopMatrix();
}

// From the title's left edge, the texts stand past the check column when there is one.
void draw_rows(const menu2& menu, const menu_panel_layout& layout, int selected, float alpha) {
    glTranslatef(layout.text_left() - TITLE_LEFT, 0, 0);
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const bool chosen = int(i) == selected;
        const RGBAf c = menu_color(chosen ? "MenuSelect" : "MenuText");
        glPushMatrix();
        if (chosen) glTranslatef(0, 0, 0.1f);
        set_color(c, alpha);
        // The inner push keeps any matrix change made by the text drawing from reaching the
        // arrow's placement.
        glPushMatrix();
        draw_text(layout.texts[i]);
        glPopMatrix();
        if (menu.items[i].kind == CHILD_MENU) {
            glTranslatef(layout.arrow_offset(i), global_settings.menu.triangle_dy - 0.15f, 0);
            glColor4f(c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a * alpha);
            draw_fan(child_arrow(GLYPH_SIZE));
        }
        glPopMatrix();
        glTranslatef(0, -1, 0);
    }
}

void rotate_by(const quaternion<double>& q) {
    gl_matrix m = make_view_matrix(q, {});
    glMultMatrixd(m.data());
}

}  // namespace

void draw_menus(const kvl_draw_struct& draw, float x0, float y0, float z0) {
    update_menu_speed_text();
    const auto& m = global_settings.menu;
    const float screen_w = global_settings.configuration.screen_w;
    // The menu unit in scene lengths: 5.5% of the screen width times the text size and the third
    // size factor; for example, screen_w 100 with both at 1 gives 5.5.
    const float s = screen_w * 0.055f * m.text_size * draw.size_factors[2];
    glPushMatrix();
    apply_menu_transform(draw, m.pos_angle);
    glTranslatef(-0.5f * screen_w, 0.5f * screen_w, 0);
    glRotatef(m.rotate_angle, 0, 1, 0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glScalef(s, s, s);
    const int n = int(menu_stack.size());
    // Index 0 is drawn first and the newest menu last, so later panels are painted over earlier
    // ones while depth testing is off.
    for (int i = 0; i < n; ++i) {
        const menu_level_look look =
            menu_level_at(i, n, menu_fade_level, m.behind_alpha, m.fading_rate, {x0, y0, z0});
        glPushMatrix();
        draw_menu_panel(menu_stack[size_t(i)], look.x, look.y, look.z, look.alpha, m.bg_alpha * look.alpha);
        glPopMatrix();
    }
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

void apply_menu_transform(const kvl_draw_struct& draw, float angle) {
    glMatrixMode(GL_MODELVIEW);
    const render_camera& camera = draw.render_camera;
    glLoadMatrixd(make_view_matrix(camera.orientation, camera.position).data());
    // The inverse of the base orientation: the view matrix of a camera turned by it.
    rotate_by(get_base_orientation());
    if (draw.overlay_tilt != 0) glRotatef(draw.overlay_tilt, 1, 0, 0);
    // Turning by the menu angle less its azimuth about y, then by its elevation about x, and
    // stepping 1.2 screen depths along -z places the panel before the viewer.
    glRotatef(angle - menu_azimuth, 0, 1, 0);
    glRotatef(-menu_elevation, 1, 0, 0);
    glTranslatef(0, 0, -1.2f * global_settings.configuration.screen_z);
}

void draw_menu_panel(const menu_state& state, float x, float y, float z, float alpha,
                     float background_alpha) {
    if (state.menu < 0 || state.menu >= int(menu_list.size())) return;
    const menu2& menu = menu_list[size_t(state.menu)];
    glTranslatef(x, -y, z);
    const menu_panel_layout layout = layout_menu_panel(menu, measure_text);
    draw_menu_background(layout.panel_width(), layout.panel_height(), global_settings.menu.corner_r,
                         background_alpha, state.item, layout.row_top());
    glLineWidth(1);
    // The title sits 0.4 in and 0.4 plus its height below the top; the rows then start 1.35
    // further down (1.5 less 0.15).
    glTranslatef(TITLE_LEFT, -0.4f - layout.title_height, 0);
    set_color(menu_color("MenuTitle"), alpha);
    glPushMatrix();
    glScalef(1.1f, 1.1f, 1.1f);
    draw_text(layout.title);
    glPopMatrix();
    glTranslatef(0, -1.5f, 0);
    glTranslatef(0, 0.15f, 0);
    set_color(menu_color("MenuSelect"), alpha);
    // Drawn inside its own matrix push, so the rows start from the same place as the check column.
    if (layout.check_column) draw_check_column(menu, alpha);
    draw_rows(menu, layout, state.item, alpha);
}

void draw_menu_background(float width, float height, float radius, float background_alpha, int selected,
                          float row_top) {
    const panel_gradient g{menu_color("MenuBackground1"), menu_color("MenuBackground2"), height,
                           background_alpha};
    draw_body_quads(g, width, height, radius, highlight_band(row_top, selected));
    draw_corners(g, width, height, radius);
    draw_border(width, height, radius, background_alpha);
}

void set_menu_bg_color(const RGBAf& top, const RGBAf& bottom, float height, float y, float alpha) {
    // f is the fraction of the height below the top: y 0 gives the top colour and y -height the
    // bottom one; a zero height keeps the top colour.
    const float f = height != 0 ? std::fabs(y) / height : 0;
    glColor4f(top.r * (1 - f) + bottom.r * f, top.g * (1 - f) + bottom.g * f, top.b * (1 - f) + bottom.b * f,
              (top.a * (1 - f) + bottom.a * f) * alpha);
}

void update_menu_speed_text() {
    const std::string text =
        format_ui_text(ui_text("MENU_SPEED_FMT"), {double(speed_factor)}, SPEED_TEXT_BYTES);
    // The text is set only when it is missing or different, so an unchanged speed writes nothing.
    if (!is_ui_key("MENU_SPEED") || ui_text("MENU_SPEED") != text) set_ui_text("MENU_SPEED", text);
}

void draw_blackout(const frustum& near_range, float level) {
    // A level of 1 or more draws nothing; a level of 0 gives an opaque quad.
    if (level >= 1) return;
    // Saving the enable bits restores lighting, depth and texture afterwards; the blend function
    // is not among them and stays changed.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const RGBAf c = menu_color("Blackout");
    glColor4f(c.r, c.g, c.b, 1 - level);
    // The quad sits just beyond the near plane and reaches 1.5 times its extent each way, so it
    // covers the whole view.
    glTranslatef(0, 0, -1.01f * near_range.near);
    const frustum& f = near_range;
    glBegin(GL_TRIANGLE_FAN);
    glVertex2f(1.5f * f.left, 1.5f * f.bottom);
    glVertex2f(1.5f * f.right, 1.5f * f.bottom);
    glVertex2f(1.5f * f.right, 1.5f * f.top);
    glVertex2f(1.5f * f.left, 1.5f * f.top);
    glEnd();
    glPopMatrix();
    glPopAttrib();
}

/*
 * Draws the panel that follows the pointer while Shift is held. draw_info_window checks the gate
 * in info_window_shown, gets the lines from info_window_lines and passes them with the pointer's
 * window position to draw_info_frame. draw_info_frame measures each line, sizes and places the
 * panel with info_panel_geometry, and draws it in a pixel projection whose y grows downward:
 * background, outline, then text. The rounded corners all read one cosine/sine table, which is
 * built on first use.
 */
#include "guides/info_window.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/text_draw.h"
#include "guides/hud_readouts.h"
#include "guides/view_pixel_scale.h"
#include "platform/keycodes.h"
#include "scene/pointer_direction.h"
#include "scene/shift_key.h"
#include "script/switches.h"
#include "script/view_params.h"

namespace {

constexpr double DEG = 57.29577951308232;
// Ten points at 10-degree steps include both ends of the quarter arc, 0 and 90 degrees.
constexpr int CORNER_POINTS = 10;

// Cosines and sines of 0, 10, .. 90 degrees.
struct corner_table {
    float c[CORNER_POINTS], s[CORNER_POINTS];
    corner_table() {
        for (int i = 0; i < CORNER_POINTS; ++i) {
            // DEG is degrees per radian, so i = 9 gives 90 / DEG, a right angle in radians.
            const double a = i * 10 / DEG;
            c[i] = float(std::cos(a));
            s[i] = float(std::sin(a));
        }
    }
};
const corner_table& corners() {
    static const corner_table table;
    return table;
}

// The corner about (cx, cy) whose points lie toward (sx, sy) = (+-1, +-1).
void corner_points(float cx, float cy, float sx, float sy, float rx, float ry) {
    const corner_table& t = corners();
    // The signs pick the quadrant. With y growing downward, (-1, -1) puts the points left of and
    // above the centre, which gives the top-left corner.
    for (int i = 0; i < CORNER_POINTS; ++i) glVertex2f(cx + sx * rx * t.c[i], cy + sy * ry * t.s[i]);
}

void corner_fan(float cx, float cy, float sx, float sy, float rx, float ry) {
    glBegin(GL_TRIANGLE_FAN);
    // The fan's hub is the corner's centre, so the ten arc points close nine triangles into a
    // filled quarter ellipse.
    glVertex2f(cx, cy);
    corner_points(cx, cy, sx, sy, rx, ry);
    glEnd();
}

void corner_arc(float cx, float cy, float sx, float sy, float rx, float ry) {
    glBegin(GL_LINE_STRIP);
    corner_points(cx, cy, sx, sy, rx, ry);
    glEnd();
}

void rect(float x0, float y0, float x1, float y1) {
    glBegin(GL_QUADS);
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
    glEnd();
}

void draw_panel_background(const info_panel& p) {
    // right and bottom are the centres of the far corners. The fill is a top strip, the title
    // band, the body and a bottom strip, with the four quarter ellipses filling the corners around
    // them.
    const float right = p.rx + p.text_width, bottom = p.text_height + p.ry;
    glColor4f(0, 0.15f, 0.23f, 0.9f);
    rect(p.rx, 0, right, p.ry);
    rect(0, p.ey + p.ry, p.width, bottom);
    rect(p.rx, bottom, right, p.height);
    corner_fan(p.rx, p.ry, -1, -1, p.rx, p.ry);
    corner_fan(right, p.ry, 1, -1, p.rx, p.ry);
    corner_fan(p.rx, bottom, -1, 1, p.rx, p.ry);
    corner_fan(right, bottom, 1, 1, p.rx, p.ry);
    glBegin(GL_QUADS);  // the title band, lighter at its top
    glColor4f(0, 0.4f, 0.7f, 1);
    glVertex2f(0, p.ry);
    glVertex2f(p.width, p.ry);
    glColor4f(0, 0.25f, 0.4f, 0.95f);
    glVertex2f(p.width, p.ey + p.ry);
    glVertex2f(0, p.ey + p.ry);
    glEnd();
}

void draw_panel_outline(const info_panel& p) {
    const float right = p.rx + p.text_width, bottom = p.text_height + p.ry;
    glColor4f(0, 0.4f, 0.7f, 1);
    // The line width follows the size unit. GL_LINE_BIT is pushed in draw_info_frame, so the old
    // width comes back afterwards.
    glLineWidth(p.u);
    glBegin(GL_LINES);
    glVertex2f(p.rx, 0);
    glVertex2f(right, 0);
    glVertex2f(p.rx, p.height);
    glVertex2f(right, p.height);
    glVertex2f(0, p.ry);
    glVertex2f(0, bottom);
    glVertex2f(p.width, p.ry);
    glVertex2f(p.width, bottom);
    glEnd();
    corner_arc(p.rx, p.ry, -1, -1, p.rx, p.ry);
    corner_arc(right, p.ry, 1, -1, p.rx, p.ry);
    corner_arc(p.rx, bottom, -1, 1, p.rx, p.ry);
    corner_arc(right, bottom, 1, 1, p.rx, p.ry);
}

void draw_line_text(const std::string& line) {
    // Restoring the matrix after each line means each line's start depends only on the
    // translations made in draw_panel_text.
    glPushMatrix();
    draw_text_utf8_locked(line, true);
    glPopMatrix();
}

void draw_panel_text(const info_panel& p, const std::vector<std::string>& lines) {
    glColor4f(1, 1, 1, 1);
    glTranslatef(p.rx, p.ry, 0);
    // The negative y scale turns text units upward on a y-down view. One text unit is one title
    // line.
    glScalef(p.ex, -p.ey, p.ex);
    glTranslatef(0, -0.9f, 0);  // the title's baseline, 0.9 line below the band's top
    // Reading lines[0] needs at least one line, and draw_info_frame returns early on an empty
    // list.
    draw_line_text(lines[0]);
    glScalef(p.b, p.b, p.b);
    // After the scale by b, the offsets are in body-line units. The first body baseline sits 1.4
    // below the title's, and each later line sits 1.2 below the previous one.
    glTranslatef(0, -1.4f, 0);
    for (size_t i = 1; i < lines.size(); ++i) {
        if (i > 1) glTranslatef(0, -1.2f, 0);
        draw_line_text(lines[i]);
    }
}

}  // namespace

bool info_window_shown(const kvl_draw_struct& draw, bool shift_held, bool pointer_valid) {
    return is_switch_on(SWITCH_INFO_WINDOW_DISP) && !is_composited_view(draw) && shift_held && pointer_valid;
}

info_panel info_panel_geometry(const info_panel_input& in, const std::vector<float>& line_widths) {
    info_panel p;
    // The pointer is converted to view pixels and truncated to whole pixels.
    const float x0 = std::trunc(in.pointer_x * in.scale_x), y0 = std::trunc(in.pointer_y * in.scale_y);
    const float small = std::min(in.view_width, in.view_height);
    // The unit shrinks in proportion below 200 px on the short side. For example, with small = 100
    // and size 1.1, u = 0.55.
    p.u = (small < 200 ? small / 200 : 1) * in.size;
    // Only one axis is shrunk. Aspect 2 gives ex = 21u and ey = 10.5u, and aspect 0.5 gives ex =
    // 10.5u and ey = 21u.
    const float kx = in.aspect >= 1 ? 1 : in.aspect, ky = in.aspect >= 1 ? 1 / in.aspect : 1;
    p.ex = 21 * p.u * kx;
    p.ey = 21 * p.u * ky;
    p.b = 0.7f * p.u;
    p.rx = 0.3f * p.ex;
    p.ry = 0.3f * p.ey;
    float widest = 0;
    // The title counts at full size and body lines at scale b, matching the scales used in
    // draw_panel_text.
    for (size_t i = 0; i < line_widths.size(); ++i) widest = std::max(widest, (i ? p.b : 1) * line_widths[i]);
    p.text_width = p.ex * widest;
    const float n = float(line_widths.size());
    // With three lines and b = 0.77, this is ey * (1.4 + 0.77 * 2.2) = 3.094 ey.
    p.text_height = p.ey * (1.4f + p.b * ((n - 1) + 0.2f * std::max(n - 2, 0.0f)));
    p.width = p.text_width + 2 * p.rx;
    p.height = p.text_height + 2 * p.ry;
    // The panel sits 0.6 of a title line right of and below the pointer, less a corner radius, so
    // the pointer stays clear of it.
    p.x = x0 - p.rx + 0.6f * p.ex;
    p.y = y0 - p.ry + 0.6f * p.ey;
    // If the far edge would come within 0.7 corner radius of the view's right or bottom, the panel
    // is pulled back left or up to keep that gap.
    if (p.x + p.width + 0.7f * p.rx > in.view_width) p.x = in.view_width - 0.7f * p.rx - p.width;
    if (p.y + p.height + 0.7f * p.ry > in.view_height) p.y = in.view_height - 0.7f * p.ry - p.height;
    return p;
}

void draw_info_frame(const kvl_draw_struct& draw, float x, float y, const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    info_panel_input in;
    in.view_width = float(draw.viewport.width);
    in.view_height = float(draw.viewport.height);
    in.pointer_x = x;
    in.pointer_y = y;
    in.scale_x = view_pixel_scale.scale_x;
    in.scale_y = view_pixel_scale.scale_y;
    in.aspect = view_pixel_scale.aspect_ratio;
    in.size = global_settings.object_info.size;
    std::vector<float> widths;
    for (const std::string& line : lines) widths.push_back(text_width(line));
    const info_panel p = info_panel_geometry(in, widths);

    // Depth test, lighting and blending are changed before glPushAttrib records the enable bits,
    // so the pop does not restore them. The depth test is re-enabled explicitly at the end.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glPushAttrib(GL_TEXTURE_BIT | GL_ENABLE_BIT | GL_VIEWPORT_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Top = 0 and bottom = height make y grow downward, the same way as the pointer coordinates.
    glOrtho(0, in.view_width, in.view_height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(p.x, p.y, 0);
    draw_panel_background(p);
    draw_panel_outline(p);
    draw_panel_text(p, lines);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    glEnable(GL_DEPTH_TEST);
}

void draw_info_window(const kvl_draw_struct& draw) {
    const bool shift = shift_held;
    const pointer_sky_direction pointed = pointer_direction();
    // All four conditions must hold. The Shift state is read once into a local so the gate uses
    // one consistent value.
    if (!info_window_shown(draw, shift, pointed.valid)) return;
    const info_pointer pointer{pointed.direction, picked_object()};
    // An unknown mode yields no lines, and draw_info_frame then draws nothing.
    const std::vector<std::string> lines = info_window_lines(draw, get_mode(INFO_WINDOW_MODE), pointer);
    int x = 0, y = 0;
    get_pointer_position(x, y);
    draw_info_frame(draw, float(x), float(y), lines);
}

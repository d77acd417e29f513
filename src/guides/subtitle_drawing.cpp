/*
 * Draws the subtitle windows' captions. Window and Front captions go through draw_caption in the
 * camera-fixed frame, with Window ones moved half a screen width down, while the screen variant
 * places Window captions in a pixel area. ObjectLabel captions are drawn per draw-list entry in
 * the space view and in one loop over subtitle_objects on the label sphere in the planetarium
 * view. All of them read the window table and go by subtitle_drawn, and only the Window and Front
 * loops test SUBTITLES_DISP themselves.
 */
#include "guides/subtitle_drawing.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/constants.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/billboards.h"
#include "gfx/text_draw.h"
#include "guides/hud_frame.h"
#include "guides/subtitles.h"
#include "scene/object_positions.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/body_radii.h"
#include "solar/object_label_drawing.h"
#include "solar/sun_drawing.h"

namespace {

// Planetarium labels lie just inside the unit sky sphere.
constexpr double LABEL_SPHERE = 0.995;

// The window's alpha is multiplied by `alpha`, so a fade dims a caption that is already partly
// transparent: alpha 0.5 with fade 0.4 gives 0.2.
void set_color(const RGBAf& c, float alpha) {
    glColor4f(c.r, c.g, c.b, c.a * alpha);
}

void draw_caption(const kvl_draw_struct& draw, const subtitle_window& w, bool bottom) {
    glPushMatrix();
    // Only the matrix is pushed and popped, so the depth test, lighting and texturing stay off,
    // and blending stays on, after this returns.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    set_color(w.color, 1);
    set_camera_fixed_modelview(draw);
    const float screen_w = global_settings.configuration.screen_w;
    if (bottom) glTranslatef(0, -screen_w / 2, 0);
    // One text unit is label_size * 4.5 * screen_w / 180: label size 1 with screen_w 180 gives
    // 4.5. The window's x and y are scaled by it too, because the translation comes after.
    const float u = draw.label_size * 4.5f * screen_w / 180;
    glScalef(u, u, u);
    glTranslatef(w.x, w.y, 0);
    glScalef(w.size, w.size, w.size);
    // A caption may run over a bright body.
    draw_with_dark_rim([&] { draw_text_utf8_centered_locked(w.text, true); });
    glPopMatrix();
}

// While SUBTITLES_DISP is off nothing is drawn. Otherwise it draws the windows of `type` that are
// displayed and in their view, in the table's hash order.
template <typename Draw>
void for_each_window(uint8_t type, Draw draw) {
    if (!is_switch_on(SWITCH_SUBTITLES_DISP)) return;
    for (const auto& [key, window] : subtitle_windows())
        if (window.type == type && subtitle_drawn(window)) draw(window);
}

int attached_object(const subtitle_window& w) {
    return find_object_index(w.object_key);
}

// Stars, S-stars and small bodies take their far size times a fixed factor, so a star of far size
// 2 at pull_in 1 gives 2.4. Other kinds take their displayed radius, and every case is scaled by
// pull_in.
double space_radius(const kvl_draw_struct& draw, const kvl_object& o, double pull_in) {
    switch (o.kind) {
    case OBJECT_STAR:
        return 1.2 * pull_in * o.far_size;
    case OBJECT_S_STAR:
        return 0.6 * pull_in * o.far_size;
    case OBJECT_SMALL_BODY:
        return 1.4 * pull_in * o.far_size;
    default:
        return object_display_radius(draw, o) * pull_in;
    }
}

// The attached body's radius in scene units as the planetarium view shows it; 0 for other kinds.
double planetarium_radius(const kvl_draw_struct& draw, const kvl_object& o) {
    switch (o.kind) {
    case OBJECT_SUN:
        return get_sun_radius(draw.main_mode);
    case OBJECT_PLANET:
        return get_planet_radius(draw.main_mode, o.index) * KM_IN_PC_EXACT;
    case OBJECT_SATELLITE:
        return get_satellite_radii(draw.main_mode, o.index).x * KM_IN_PC_EXACT;
    default:
        return 0;
    }
}

// A caption's text is three label heights at its size.
float text_scale(const subtitle_window& w) {
    return 3 * w.size;
}

}  // namespace

void draw_subtitles_camera_fixed(const kvl_draw_struct& draw, const subtitle_window& window) {
    draw_caption(draw, window, true);
}

void draw_front_subtitle_camera_fixed(const kvl_draw_struct& draw, const subtitle_window& window) {
    draw_caption(draw, window, false);
}

void draw_window_subtitles(const kvl_draw_struct& draw) {
    for_each_window(SUBTITLE_WINDOW, [&](const subtitle_window& w) { draw_subtitles_camera_fixed(draw, w); });
}

void draw_front_subtitles(const kvl_draw_struct& draw) {
    for_each_window(SUBTITLE_FRONT,
                    [&](const subtitle_window& w) { draw_front_subtitle_camera_fixed(draw, w); });
}

void draw_window_subtitle_screen(const kvl_draw_struct& draw, int width, int height,
                                 const subtitle_window& w) {
    glPushMatrix();
    glTranslatef(float(width) / 2, 0, 0);
    // The unit follows the shorter side: label size 1 in a 1000 x 800 area gives 0.012 * 800 = 9.6
    // pixels per text unit, with x = 0 at the bottom centre.
    const float u = draw.label_size * 0.012f * float(std::min(width, height));
    glScalef(u, u, u);
    glTranslatef(w.x, w.y, 0);
    glScalef(w.size, w.size, w.size);
    set_color(w.color, 1);
    draw_text_utf8_centered_locked(w.text, true);
    glPopMatrix();
}

void draw_window_subtitles_screen(const kvl_draw_struct& draw, int width, int height) {
    for_each_window(SUBTITLE_WINDOW,
                    [&](const subtitle_window& w) { draw_window_subtitle_screen(draw, width, height, w); });
}

void draw_object_subtitle(const kvl_draw_struct& draw, int, const kvl_object& entry, bool) {
    // The entry's index is its position in subtitle_objects. An entry whose window is gone, is not
    // drawn or has no object draws nothing.
    const subtitle_window* w = subtitle_window_of(entry.index);
    if (!w || !subtitle_drawn(*w)) return;
    const int object = attached_object(*w);
    if (object < 0) return;
    const kvl_object o = scene_object(object);
    double r = space_radius(draw, o, entry.pull_in);
    if (draw.main_mode == MODE_MAIN_PLANETARIUM) r *= draw.size_factors[0];
    r *= draw.world_to_gl;
    const float s = r == 0 ? 0.1f : 0;
    glPushMatrix();
    place_object_label(draw, entry, r, text_scale(*w), s, o.kind == OBJECT_SPACECRAFT);
    // The text sits one text unit above the placed point, shifted further by the window's own x
    // and y.
    glTranslatef(w->x, w->y + 1, 0);
    set_color(w->color, entry.fade);
    draw_text_utf8_locked(w->text, true);
    glPopMatrix();
}

void draw_object_subtitle_planetarium(const kvl_draw_struct& draw) {
    const int count = int(subtitle_objects().size());
    for (int i = 0; i < count; ++i) {
        const subtitle_window* w = subtitle_window_of(i);
        if (!w || w->type != SUBTITLE_OBJECT_LABEL || !subtitle_drawn(*w)) continue;
        const int object = attached_object(*w);
        if (object < 0) continue;
        const kvl_object o = scene_object(object);
        const vector3<double> dir = get_object_position(o) - draw.eye_position;
        const double l = dir.norm();
        // The negated test skips a NaN length as well as an object at the eye, which gives no
        // direction.
        if (!(l > 0)) continue;
        glPushMatrix();
        // Cutting the direction to length 0.995 puts the label just inside the unit sky sphere.
        const vector3<double> at = dir * (LABEL_SPHERE / l);
        glTranslated(at.x, at.y, at.z);
        // The body's radius over its distance, times 1.7 and the size factor, is the label's
        // offset from the centre. Radius 0.01 at distance 1 with factor 1 gives a = 0.017, and
        // kinds without a planetarium radius give 0.
        const double a = planetarium_radius(draw, o) / l * 1.7 * draw.size_factors[0];
        const double diagonal = std::cos(std::numbers::pi / 4);
        // cos(pi/4) is about 0.707 on both axes, so the label moves by a in all at 45 degrees, up
        // and right: about 0.012 on each axis for a = 0.017.
        glTranslated(a * diagonal, a * diagonal, 0);
        const float size = label_text_size(draw, text_scale(*w), toward_eye_pos(draw.render_camera));
        glScalef(size, size, size);
        set_color(w->color, 1);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glTranslatef(w->x, w->y + 1, 0);
        draw_text_utf8_locked(w->text, true);
        glPopMatrix();
    }
}

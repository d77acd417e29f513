/*
 * Draws object name labels: each label resolves the object it names, takes an offset from the
 * body's centre chosen by object kind, and has its pen placed facing the eye at a size that keeps
 * a constant apparent height. draw_object_label runs these steps inside one pushed matrix and
 * colours the text green when picked. The Sun's label is drawn by draw_solar_system_marker, which
 * cross-fades two captions by the observer's distance from the origin. All text goes through
 * draw_ui_text under the font lock.
 */
#include "solar/object_label_drawing.h"

#include <GL/glew.h>

#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

#include "core/constants.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "deepsky/star_services.h"
#include "formats/color_table.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "scene/fixed_objects.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "script/view_params.h"
#include "solar/sun_drawing.h"

namespace {

// Observer distances from the origin bounding the caption cross-fade.
constexpr float CAPTION_NEAR = 5, CAPTION_FAR = 20;
constexpr int GALAXY_FIXED_TYPE = 12;
constexpr float PICKED_COLOR[4] = {0, 1, 0.1f, 1};

void draw_ui_text(const std::string& key) {
    // Glyph drawing is serialised with other users of the font through font_lock.
    const std::lock_guard lock(font_lock());
    draw_text_utf8(glyph_font, ui_text(key), true);
}

// The object a label names: a fixed point standing for our galaxy names the galaxy itself.
int labelled_object(const kvl_label& label) {
    const kvl_object o = scene_object(label.owner);
    // Bounds are checked before fixed_objects is indexed.
    if (o.kind == OBJECT_FIXED_POINT && o.index >= 0 && size_t(o.index) < fixed_objects.size() &&
        fixed_objects[size_t(o.index)].type == GALAXY_FIXED_TYPE) {
        const int galaxy = find_object_index("OUR_GALAXY");
        // When no OUR_GALAXY object exists, the label keeps its own owner.
        if (galaxy >= 0) return galaxy;
    }
    return label.owner;
}

bool is_earth_moon(const kvl_object& o) {
    return o.kind == OBJECT_SATELLITE && is_moon_satellite(o.index);
}

// How far from the body's centre the label stands, world units.
double label_offset(const kvl_draw_struct& context, const kvl_object& o, const kvl_object& entry,
                    const kvl_label& label) {
    // Stars, S stars and small bodies scale the entry's far_size by per-kind factors; every other
    // kind uses the zoom magnification times the label's offset_factor, so the label moves out
    // with a magnified body.
    switch (o.kind) {
    case OBJECT_STAR:
        return 1.2 * entry.pull_in * entry.far_size;
    case OBJECT_S_STAR:
        return 0.6 * entry.pull_in * entry.far_size;
    case OBJECT_SMALL_BODY:
        return 1.4 * entry.pull_in * entry.far_size;
    default:
        return label_magnification(context, o.kind, is_earth_moon(o)) * entry.pull_in * label.offset_factor;
    }
}

void draw_star_label_names(int star) {
    std::string first, second;
    // The result is a bit mask: bit 0 for the first name, bit 1 for the second.
    const int names = star_label_names(star, first, second);
    if (names & 1) draw_ui_text(first);
    if (names & 2) {
        // The second name is drawn at 0.8 size; the scale lasts until the caller's glPopMatrix.
        glScalef(0.8f, 0.8f, 0.8f);
        draw_ui_text(second);
    }
}

}  // namespace

caption_alphas solar_system_caption_alphas(float origin_distance) {
    const float b = origin_distance;
    if (b < CAPTION_NEAR) return {1, 0};
    if (b > CAPTION_FAR) return {0, 1};
    // Worked: at distance 10, c = ln(10/5) / ln(20/5) = 0.693 / 1.386 = 0.5, so both captions are
    // at half opacity.
    const float c = (std::log(b) - std::log(CAPTION_NEAR)) / (std::log(CAPTION_FAR) - std::log(CAPTION_NEAR));
    return {1 - c, c};
}

float label_magnification(const kvl_draw_struct& context, int kind, bool is_moon) {
    const bool space = context.main_mode == MODE_MAIN_SPACE;
    float d = 1;
    // Later assignments win, so kind OBJECT_SUN overrides is_moon.
    if (kind == OBJECT_PLANET) d = current_zoom_factor(space ? 0 : 3);
    if (is_moon) d = current_zoom_factor(space ? 0 : 4);
    if (kind == OBJECT_SUN) d = current_zoom_factor(space ? 1 : 4);
    // In the planetarium view the magnification is multiplied by the sky radius.
    return space ? d : d * context.sky_radius;
}

float label_text_size(const kvl_draw_struct& draw, float text_scale, float distance) {
    const auto& s = global_settings.configuration;
    // The size grows in proportion to the eye distance, so size divided by distance stays fixed:
    // doubling the distance doubles the text height in model units.
    return text_scale * draw.label_size * (distance / s.screen_z) * s.screen_w / 180;
}

void place_object_label(const kvl_draw_struct& draw, const kvl_object& entry, double offset, float text_scale,
                        float nudge, bool spacecraft) {
    glTranslated(entry.offset.x, entry.offset.y, entry.offset.z);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // Its result is used as the eye distance that sizes the text.
    const float distance = toward_eye_pos(draw.render_camera);
    // cos 45 degrees splits the offset equally between x and y, moving the label up and right
    // along the diagonal.
    const double diagonal = std::cos(std::numbers::pi / 4);
    // Applied before the text scale, so the offset stays in GL units.
    glTranslated(diagonal * offset, diagonal * offset, 0);
    const float size = label_text_size(draw, text_scale, distance);
    glScalef(size, size, size);
    // After the scale these moves are in text units; a spacecraft label drops one unit lower.
    glTranslatef(nudge, spacecraft ? nudge - 1 : nudge, entry.depth_bias);
}

void draw_object_label(const kvl_draw_struct& draw, int, const kvl_object& entry, bool) {
    // entry.index selects a label, not a scene object; an out-of-range entry draws nothing.
    if (entry.index < 0 || size_t(entry.index) >= labels.size()) return;
    const kvl_label& label = labels[size_t(entry.index)];
    if (label.object < 0) return;
    const int object = labelled_object(label);
    const kvl_object o = scene_object(object);
    const double e = label_offset(draw, o, entry, label);
    // A zero offset_factor gives default kinds a zero offset, so a 0.1 text-unit nudge moves the
    // text off the body's centre.
    const float h = label.offset_factor == 0 ? 0.1f : 0;
    const int picked = picked_object();
    // Picking either the resolved object (such as the galaxy) or the label's own object highlights
    // the label.
    const bool is_picked = picked >= 0 && (picked == object || picked == label.object);
    const RGBAf c = is_picked ? RGBAf{PICKED_COLOR[0], PICKED_COLOR[1], PICKED_COLOR[2], PICKED_COLOR[3]}
                              : color_at(label.color_index);

    glPushMatrix();
    // e is in world units and is converted to GL units here.
    place_object_label(draw, entry, e * draw.world_to_gl, label.text_scale, h, o.kind == OBJECT_SPACECRAFT);
    if (o.kind == OBJECT_SUN) {
        const float rgb[3] = {c.r, c.g, c.b};
        // The Sun's label shows the caption pair, not label.name.
        draw_solar_system_marker(draw, rgb, c.a * entry.fade);
    } else {
        glColor4f(c.r, c.g, c.b, c.a * entry.fade);
        if (o.kind == OBJECT_STAR)
            draw_star_label_names(o.index);
        else
            draw_ui_text(label.name);
    }
    glPopMatrix();
}

void draw_solar_system_marker(const kvl_draw_struct& context, const float color[3], float alpha) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Additive blending, left set when the function returns.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    const caption_alphas a = solar_system_caption_alphas(float(context.origin_distance));
    if (a.sun > 0) {
        glColor4f(color[0], color[1], color[2], alpha * a.sun);
        draw_ui_text("SUN");
    }
    if (a.solar_system > 0) {
        glPushMatrix();
        // When both captions show, the second is moved slightly in z so the two are not drawn at
        // one depth.
        if (a.sun > 0) glTranslatef(0, 0, 0.02f);
        glColor4f(color[0], color[1], color[2], alpha * a.solar_system);
        draw_ui_text("SOLAR_SYSTEM");
        glPopMatrix();
    }
}

float object_display_radius(const kvl_draw_struct& context, const kvl_object& entry) {
    const bool space = context.main_mode == MODE_MAIN_SPACE;
    double r = 0;
    if (entry.kind == OBJECT_SUN) {
        r = get_sun_radius(context.main_mode);
    } else if (entry.kind == OBJECT_PLANET && entry.index >= 0 && size_t(entry.index) < planets.size()) {
        // Kilometre radius times the zoom magnification, converted to parsecs.
        r = planets[size_t(entry.index)].radius * current_zoom_factor(space ? 0 : 3) * KM_IN_PC_EXACT;
    } else if (entry.kind == OBJECT_SATELLITE && satellites.contains(entry.index)) {
        // Only the Earth's Moon takes the zoom magnification; other satellites keep their first
        // radius unmagnified.
        const float zoom = is_earth_moon(entry) ? current_zoom_factor(space ? 0 : 4) : 1;
        r = satellites[entry.index].radii[0] * zoom * KM_IN_PC_EXACT;
    }
    // Other kinds leave r at 0, so the result is 0.
    return float(1.4 * r);
}

/*
 * Places and draws the name labels of the bodies in the planetarium view. Each *_placement
 * function turns a body's position and apparent radius into an anchor on the drawing sphere, an
 * offset and a fade. It returns nothing when the distance is not positive, the body is not
 * drawable, or the sky sphere hides it. draw_body_name then draws the text, and the draw_*
 * wrappers join the two with DRAWING_RADIUS and the body's key and style.
 */
#include "bodies/body_names.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>

#include "bodies/planetarium_objects.h"
#include "bodies/satellite_planetarium.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_tables.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/billboards.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "scene/navigation.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/planetarium_geometry.h"

namespace {

// The body drawers place the bodies on the unit sphere of the sky model-view.
constexpr double DRAWING_RADIUS = 1.0;
// These are multipliers on the disc's angular radius (Sun, Moon, planets), on the icon size
// (planets shown as icons) and on a satellite's radius. They give how far along the diagonal the
// name sits.
constexpr double DISC_OFFSET = 1.7, ICON_OFFSET = 0.6, SATELLITE_OFFSET = 1.41;

std::optional<body_name_placement> place_on_sky(const kvl_draw_struct& draw, const vector3<double>& anchor,
                                                double offset, float fade) {
    if (hidden_by_sky_sphere(draw, anchor)) return std::nullopt;
    return body_name_placement{anchor, offset, fade};
}

bool observer_on(const kvl_draw_struct& draw, int kind, int index) {
    const kvl_object body = scene_object(draw.target_index);
    return body.kind == kind && body.index == index;
}

bool first_satellite_is_moon() {
    return is_moon_satellite(0);
}

}  // namespace

// With f = 3, a v below 0.03 or a NaN v gives nothing, v = 0.15 gives 0.5, and from v = 0.3 up the
// fade is 1.
std::optional<float> satellite_name_fade(double v, double f) {
    if (!(v >= 0.01 * f)) return std::nullopt;
    return v < f ? float(std::min(1.0, v / (0.1 * f))) : 1.0f;
}

std::optional<body_name_placement> sun_name_placement(const kvl_draw_struct& draw, double radius) {
    double d = 0;
    const vector3<double> u = sky_direction(draw, sun_position, d);
    if (!(d > 0)) return std::nullopt;
    // The angular radius is the radius over the distance, in radians for small angles, magnified
    // by zoom factor 4.
    const double r = SUN_RADIUS_KM * current_zoom_factor(4) * KM_IN_PC_EXACT / d;
    return place_on_sky(draw, u * radius, DISC_OFFSET * r * radius, 1);
}

std::optional<body_name_placement> moon_name_placement(const kvl_draw_struct& draw, double radius) {
    if (!satellites.contains(0)) return std::nullopt;
    const vector3<double> to = satellites[0].current_position - draw.camera.position;
    const double d = to.norm();
    if (!(d > 0)) return std::nullopt;
    double km = satellites[0].radii[0];
    // The zoom applies only when record 0 is the Moon, with factor 0 in space mode and 4
    // otherwise.
    if (first_satellite_is_moon()) km *= current_zoom_factor(draw.main_mode == MODE_MAIN_SPACE ? 0 : 4);
    return place_on_sky(draw, to / d * radius, DISC_OFFSET * km * KM_IN_PC_EXACT / d * radius, 1);
}

std::optional<body_name_placement> planet_name_placement(const kvl_draw_struct& draw, int planet,
                                                         double radius) {
    // No name is drawn for the planet the view targets, for an index outside the planetarium's
    // planets, or for a planet whose label has fully faded.
    if (planet < 0 || planet >= PLANETARIUM_PLANETS || observer_on(draw, OBJECT_PLANET, planet))
        return std::nullopt;
    const planet_view_record& v = planet_view_info[planet];
    if (v.label_fade == 0) return std::nullopt;
    const double offset = v.icon ? ICON_OFFSET * v.icon_size : DISC_OFFSET * v.radius;
    return place_on_sky(draw, v.relative_position * radius, offset * radius, v.label_fade);
}

std::optional<body_name_placement> satellite_name_placement(const kvl_draw_struct& draw, int satellite,
                                                            double radius) {
    if (!satellites.contains(satellite)) return std::nullopt;
    double d = 0;
    const vector3<double> u = sky_direction(draw, satellite_sky_position(draw, satellite), d);
    if (!(d > 0)) return std::nullopt;
    // Satellites use zoom factor 3 outside space mode, and their name fades in with the apparent
    // size measured against three pixels.
    const double zoom = current_zoom_factor(draw.main_mode == MODE_MAIN_SPACE ? 0 : 3);
    const double r = satellites[satellite].radii[0] * zoom * KM_IN_PC_EXACT / d;
    const std::optional<float> fade = satellite_name_fade(satellite_sky_size(r), 3.0 * draw.pixel_size);
    if (!fade) return std::nullopt;
    return place_on_sky(draw, u * radius, SATELLITE_OFFSET * r * radius, *fade);
}

void draw_body_name(const kvl_draw_struct& draw, const body_name_placement& place, const std::string& key,
                    const body_name_style& style) {
    const RGBAf c = label_color_of_key(style.color_key);
    glPushMatrix();
    glTranslated(place.anchor.x, place.anchor.y, place.anchor.z);
    // Scaling by the distance toward the eye over screen_z, times screen_w over 180, keeps the
    // text at the same size on screen however far the anchor lies.
    const float dist = toward_eye_pos(draw.render_camera);
    // Equal x and y steps of offset times cos 45 degrees move the text offset units up and to the
    // right of the body's centre.
    const double diagonal = place.offset * std::cos(std::numbers::pi / 4);
    glTranslated(diagonal, diagonal, 0);
    const auto& s = global_settings.configuration;
    const float size = style.size * draw.label_size * (dist / s.screen_z) * s.screen_w / 180;
    glScalef(size, size, size);
    // Names are drawn over everything, and depth testing stays off on return.
    glDisable(GL_DEPTH_TEST);
    glColor4f(c.r, c.g, c.b, c.a * place.fade);
    {
        // The font is held only while the glyphs are emitted.
        const std::lock_guard lock(font_lock());
        draw_text_utf8(glyph_font, ui_text(key), true);
    }
    glPopMatrix();
}

void draw_sun_name(const kvl_draw_struct& draw) {
    if (const auto place = sun_name_placement(draw, DRAWING_RADIUS))
        draw_body_name(draw, *place, "SUN", sun_name_style());
}

void draw_moon_name(const kvl_draw_struct& draw) {
    if (const auto place = moon_name_placement(draw, DRAWING_RADIUS))
        draw_body_name(draw, *place, satellites[0].key, satellite_name_style(first_satellite_is_moon()));
}

void draw_planet_name(const kvl_draw_struct& draw, int planet) {
    if (const auto place = planet_name_placement(draw, planet, DRAWING_RADIUS))
        draw_body_name(draw, *place, planet_rows[planet].key, planet_name_style(planet));
}

void draw_satellite_name(const kvl_draw_struct& draw, int satellite, double radius) {
    const auto place = satellite_name_placement(draw, satellite, radius);
    if (!place) return;
    // Unlike the other wrappers, this one turns texturing and lighting off and blending on itself
    // before the name is drawn.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    draw_body_name(draw, *place, satellites[satellite].key,
                   satellite_name_style(is_moon_satellite(satellite)));
}

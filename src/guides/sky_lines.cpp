/*
 * Draws an asterism's line set in one of two ways, chosen by the main mode. draw_space_lines works
 * out the opacity, colour and GL width, has space_line_strips or planetarium_line_segments turn
 * the resolved points into eye-relative geometry, and emits it in immediate-mode GL. Object points
 * go through resolve_space_point, which caches an object index in the point, so draw_asterism and
 * draw_asterism_lines hold the scene lock around the whole drawing.
 */
#include "guides/sky_lines.h"

#include <GL/glew.h>

#include <mutex>
#include <stdexcept>

#include "core/overlay_distances.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/label.h"
#include "scene/object_positions.h"
#include "script/object_table.h"
#include "script/switches.h"

namespace {

// An empty colour key takes the fallback without a lookup, and a key that makes get_color throw
// std::invalid_argument falls back as well.
RGBAf line_set_color(const kvl_space_lines& lines, const RGBAf& fallback) {
    if (lines.color_key.empty()) return fallback;
    try {
        return lines.get_color();
    } catch (const std::invalid_argument&) {
        return fallback;
    }
}

void emit_strips(const sky_line_geometry& g) {
    // Each line is its own strip, so the end of one line is not joined to the start of the next.
    for (const std::vector<vector3<double>>& strip : g.strips) {
        glBegin(GL_LINE_STRIP);
        for (const vector3<double>& v : strip) glVertex3d(v.x, v.y, v.z);
        glEnd();
    }
}

void emit_segments(const sky_line_geometry& g) {
    glBegin(GL_LINES);
    for (const vector3<double>& v : g.segments) glVertex3f(float(v.x), float(v.y), float(v.z));
    glEnd();
}

}  // namespace

bool is_space_view(const kvl_draw_struct& context) {
    return context.main_mode == MODE_MAIN_SPACE;
}

float space_sphere_radius(double view_scale) {
    const kvl_settings& s = global_settings;
    // Proportional to view_scale: with far_z 1000, screen_w 180 and view_scale 1 the divisor is
    // 2000 and the radius 500 / 2000 = 0.25; doubling view_scale doubles it.
    return float(double(s.configuration.far_z) * 0.5 /
                 (double(s.configuration.screen_w) / 180 * 2000 / view_scale));
}

float space_fade(const kvl_draw_struct& context) {
    constexpr float start = OVERLAY_FADE_DIST, end = OVERLAY_HIDE_DIST;
    if (context.target_position.norm() > double(end)) return 0;
    const float s = float(context.view_scale);
    // Linear between the two distances: with a fade from 400 to 1000, a scale of 700 gives 1 - 300
    // / 600 = 0.5. Beyond the end the value turns negative, which sky_line_opacity turns into 0.
    return s > start ? 1 - (s - start) / (end - start) : 1.0f;
}

float sky_line_width(const kvl_draw_struct& context, float units) {
    // A pixel size that is zero, negative or NaN leaves the width as given; otherwise 2 units at
    // pixel size 0.002 and size factor 1 give 2 / 2 = 1.
    if (!(context.pixel_size > 0)) return units;
    return units * context.size_factors[1] / (context.pixel_size / 0.001f);
}

bool segment_under_ground(const kvl_draw_struct& context, const vector3<double>& a,
                          const vector3<double>& b) {
    // Both ends must be hidden, so a segment that crosses the ground edge is kept whole.
    return hidden_inside_sphere(context, a) && hidden_inside_sphere(context, b);
}

bool resolve_space_point(const kvl_space_point& point, vector3<double>& position) {
    if (point.type != SPACE_POINT_OBJECT) {
        position = point.position;
        return true;
    }
    space_point_lookup& lookup = point.lookup;
    // The index is searched again only when the object table's version changes. A key that was not
    // found keeps an index below zero until then, so each call returns false without searching.
    if (lookup.table_version != scene_table_version()) {
        lookup.index = find_object_index(point.key);
        lookup.table_version = scene_table_version();
    }
    if (lookup.index < 0) return false;
    position = get_object_position(scene_object(lookup.index));
    return true;
}

void space_line_strips(const kvl_draw_struct& context, const kvl_space_lines& lines, float radius,
                       const point_resolver& resolve, sky_line_geometry& out) {
    const double r = radius;
    for (const kvl_space_line& line : lines.lines) {
        std::vector<vector3<double>>& strip = out.strips.emplace_back();
        for (const kvl_space_point& point : line) {
            vector3<double> p;
            if (!resolve(point, p)) continue;
            vector3<double> d = p - context.eye_position;
            const double n2 = d.norm2();
            // Points beyond the sphere are pulled onto it along their direction, and nearer ones
            // stay: with r = 0.25, a point at distance 1 ends at 0.25.
            if (n2 > r * r) d = d * (r / std::sqrt(n2));
            strip.push_back(d);
        }
        // A line left with fewer than two resolved points would draw nothing, so its strip is
        // removed before the next line adds one.
        if (strip.size() < 2) out.strips.pop_back();
    }
}

void planetarium_line_segments(const kvl_draw_struct& context, const kvl_space_lines& lines, float radius,
                               const point_resolver& resolve, sky_line_geometry& out) {
    for (const kvl_space_line& line : lines.lines) {
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            vector3<double> p1, p2;
            if (!resolve(line[i], p1) || !resolve(line[i + 1], p2)) continue;
            // Both ends become unit directions from the eye and are then set on the sphere of the
            // given radius, so their distances play no part.
            const vector3<double> d1 = (p1 - context.eye_position).normalized();
            const vector3<double> d2 = (p2 - context.eye_position).normalized();
            if (segment_under_ground(context, d1, d2)) continue;
            out.segments.push_back(d1 * double(radius));
            out.segments.push_back(d2 * double(radius));
        }
    }
}

float sky_line_opacity(const kvl_draw_struct& context, float fade, bool fade_in_space) {
    const float a = is_space_view(context) && fade_in_space ? space_fade(context) : 1.0f;
    // A non-positive or NaN view factor gives exactly 0; the fade argument itself is not clamped.
    return a > 0 ? a * fade : 0.0f;
}

void draw_space_lines(const kvl_draw_struct& context, const kvl_space_lines& lines, float fade,
                      float line_width, const RGBAf& fallback, bool fade_in_space) {
    const float a = sky_line_opacity(context, fade, fade_in_space);
    if (!(a > 0)) return;
    const RGBAf c = line_set_color(lines, fallback);
    glColor4f(c.r, c.g, c.b, c.a * a);
    glLineWidth(sky_line_width(context, line_width));
    sky_line_geometry g;
    if (is_space_view(context)) {
        space_line_strips(context, lines, space_sphere_radius(context.view_scale), resolve_space_point, g);
        emit_strips(g);
    } else {
        planetarium_line_segments(context, lines, PLANETARIUM_LINE_RADIUS, resolve_space_point, g);
        emit_segments(g);
    }
    glLineWidth(1);
}

void draw_asterism(const kvl_draw_struct& context, const std::string& collection, float fade,
                   float width_setting) {
    const std::lock_guard lock(scene_lock());
    const auto [c, members] = find_collection_members(collection);
    if (!members) return;
    const RGBAf color = label_color_of_key(c->color_key);
    for (const std::string& key : *members) {
        const asterism* a = find_asterism(c->astr_group_key, key);
        if (a) draw_space_lines(context, *a, fade, width_setting * a->line_width, color, c->fade_space_mode);
    }
}

const char* family_collection(const kvl_draw_struct& context, int select_space_switch, int select_plnt_switch,
                              const char* selected, const char* all) {
    const int select = is_space_view(context) ? select_space_switch : select_plnt_switch;
    return is_switch_on(select) ? selected : all;
}

void draw_asterism_lines(const kvl_draw_struct& context, const std::string& group, const std::string& entry,
                         const void* pass_through, float line_width, const RGBAf& color, bool flag) {
    const std::lock_guard lock(scene_lock());
    const asterism* a = find_asterism(group, entry);
    const float fade = pass_through ? *static_cast<const float*>(pass_through) : 1.0f;
    if (a) draw_space_lines(context, *a, fade, line_width, color, flag);
}

#include "guides/place_drawing.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "gfx/gl_font.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "guides/places.h"
#include "scene/camera_math.h"
#include "surface/topography.h"

namespace {

// Apparent radii of 1.5 and 2.5 degrees, squared.
constexpr double FADE_START = 0.0006853892, FADE_SPAN = 0.0012184696;
constexpr float MIN_FADE = 0.05f;
// A label turned further than about 73 degrees from the viewer has its glyphs squeezed into
// speckles; it is gone there and whole from 60 degrees.
constexpr float LEGIBLE_FROM = 0.3f, LEGIBLE_SPAN = 0.2f;

struct body_view {
    const double* modelview;
    matrix3<double> camera_rotation;  // camera axes in eye space: the inverse of its orientation
    vector3<double> camera_offset;    // where the viewer sits relative to the eye
    vector3<double> center;           // the body centre relative to the viewer
    double radius2 = 0;
    float nearness = 0;
};

vector3<double> eye_point(const double m[16], const vector3<double>& p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

body_view view_of_body(const double m[16], const camera_pose& camera) {
    body_view v{m, quaternion_to_matrix3(camera.orientation.conjugate()), {}, {}, 0, 0};
    v.camera_offset = v.camera_rotation * camera.position;
    v.center = vector3<double>{m[12], m[13], m[14]} + v.camera_offset;
    v.radius2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    v.nearness = place_nearness(v.center.norm(), std::sqrt(v.radius2));
    return v;
}

vector3<float> place_direction(const PlaceItem& place, const TopoSphere* topography) {
    if (!topography) {
        const float lon = place.lon * 0.017453292f, lat = place.lat * 0.017453292f;
        return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
    }
    vector3<float> u = TopoSphere::lonlat_to_xyz(place.lon, place.lat);
    if (!topography->patches.empty())
        u = u * (1 + float(topography->height_at(place.lon, place.lat)) * topography->height_factor /
                         topography->radius);
    return u;
}

vector3<float> to_float(const vector3<double>& v) {
    return {float(v.x), float(v.y), float(v.z)};
}

quaternion<float> place_orientation(const body_view& view, const vector3<double>& to_place, bool horizontal) {
    const vector3<float> n = to_float((to_place - view.center).normalized());
    const vector3<double> up = {view.camera_rotation(0, 1), view.camera_rotation(1, 1),
                                view.camera_rotation(2, 1)};
    const quaternion<float> lying = label_axes(cross(to_float(up), n), n);
    if (!horizontal) return lying;
    const vector3<float> w = to_float(-to_place.normalized());
    const quaternion<float> standing = label_axes(cross(n, w), w);
    return slerp<float>(standing, lying, place_lying_weight(cross(n, w).norm(), view.nearness));
}

// The label's frame: its rotation and uniform scale in place of the body's axes, its origin at
// `origin` in eye space. Built here rather than read back, which would stall the pipeline per label.
void load_label_frame(const quaternion<float>& q, float scale, const vector3<double>& origin) {
    const matrix3<float> r = quaternion_to_matrix3(q);
    double m[16] = {};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) m[4 * c + row] = double(r(row, c) * scale);
    m[12] = origin.x;
    m[13] = origin.y;
    m[14] = origin.z;
    m[15] = 1;
    glLoadMatrixd(m);
}

// The text's extent along the label's x axis, in its own units: where it starts and ends.
struct text_span {
    float from = 0, to = 0;
};

text_span measure_place_text(const std::string& text, char align) {
    float width = 0, scale = 1;
    {
        const std::lock_guard lock(font_lock());
        font_measure_text(glyph_font, text, width, scale);
    }
    if (align == 'L') return {-width, 0};
    return {0.2f, 0.2f + width};
}

// Over a dark rim: a name crosses maria and bright highlands alike.
void draw_place_text(const std::string& text, const text_span& span) {
    const std::lock_guard lock(font_lock());
    glTranslatef(span.from, 0, 0);
    draw_with_dark_rim([&] { draw_text_utf8(glyph_font, text, true); });
}

// Whether the line of sight to `p` (relative to the viewer) meets the body's disc.
bool on_disc(const body_view& view, const vector3<double>& p) {
    const double along = dot(p, view.center);
    if (!(along > 0)) return false;
    const double miss2 = view.center.norm2() - along * along / p.norm2();
    return miss2 <= view.radius2;
}

// A label is drawn only where all of it lies over the body's visible disc: near the limb a label
// lying on the ground runs out into the sky, where it names nothing.
bool label_on_disc(const body_view& view, const vector3<double>& origin, const quaternion<float>& q,
                   float scale, const text_span& span) {
    const matrix3<float> r = quaternion_to_matrix3(q);
    const vector3<double> x{r(0, 0) * scale, r(1, 0) * scale, r(2, 0) * scale};
    const vector3<double> y{r(0, 1) * scale, r(1, 1) * scale, r(2, 1) * scale};
    for (const float along : {span.from, span.to})
        for (const float up : {-0.25f, 1.0f})
            if (!on_disc(view, origin + x * double(along) + y * double(up))) return false;
    return true;
}

struct label_scale {
    float screen_w, screen_z, text_scale;
};

void draw_place(const body_view& view, const std::string& key, const PlaceItem& place,
                const TopoSphere* topography, const label_scale& s, bool horizontal) {
    const vector3<float> u = place_direction(place, topography);
    const vector3<double> p = vector3<double>{u.x, u.y, u.z} * 1.002;
    const vector3<double> to_place = eye_point(view.modelview, p) + view.camera_offset;
    const double d2 = to_place.norm2();
    if (!(view.radius2 > 0) || !(d2 > 0)) return;
    const float fade = place_fade(view.radius2 * double(place.r1) * double(place.r1) / d2, d2 / view.radius2);
    if (!(fade > MIN_FADE)) return;
    const quaternion<float> orientation = place_orientation(view, to_place, horizontal);
    const float shown = fade * place_legibility(orientation, to_float(-to_place.normalized()));
    if (!(shown > MIN_FADE)) return;
    const float k = global_settings.color.location_name_size * place.size * s.text_scale / 1.2f;
    const float scale = k * float(std::sqrt(d2)) / s.screen_z * s.screen_w / 180;
    const std::string text = ui_text(key);
    const text_span span = measure_place_text(text, place.align);
    const vector3<double> origin = p * 1.0005;
    // A viewer close to the ground sees labels stand up against the sky, off any disc; the
    // planetarium draws its bodies on the sky, not where the viewer's distance puts them.
    if (view.nearness >= 1 && get_mode(MODE_MAIN) == MODE_MAIN_SPACE &&
        !label_on_disc(view, eye_point(view.modelview, origin) + view.camera_offset, orientation, scale,
                       span))
        return;
    glPushMatrix();
    glColor4f(place.color.r, place.color.g, place.color.b, place.color.a * shown);
    load_label_frame(orientation, scale, eye_point(view.modelview, origin));
    draw_place_text(text, span);
    glPopMatrix();
}

}  // namespace

float place_nearness(double distance, double radius) {
    if (!(distance > 0)) return 0;
    const double closeness = std::clamp((distance - radius) * 3.5 / distance, 0.0, 1.0);
    return float(std::clamp((closeness - 0.8) / 0.19999999, 0.0, 1.0));
}

float place_fade(double a2, double d2_rr) {
    if (!(a2 > FADE_START)) return 0;
    double x = std::min(1.0, (a2 - FADE_START) / FADE_SPAN);
    if (d2_rr < 0.01) x *= d2_rr / 0.0001;
    return float(x);
}

float place_lying_weight(float s, float nearness) {
    if (s < 0.4f) return 1;
    if (s < 0.8f) return 1 - (1 - nearness) * (s - 0.4f) / 0.4f;
    return nearness;
}

float place_legibility(const quaternion<float>& orientation, const vector3<float>& to_viewer) {
    const matrix3<float> r = quaternion_to_matrix3(orientation);
    const float facing = r(0, 2) * to_viewer.x + r(1, 2) * to_viewer.y + r(2, 2) * to_viewer.z;
    return std::clamp((facing - LEGIBLE_FROM) / LEGIBLE_SPAN, 0.0f, 1.0f);
}

quaternion<float> label_axes(const vector3<float>& x_dir, const vector3<float>& z) {
    const vector3<float> x = x_dir.normalized();
    const vector3<float> y = cross(z, x);
    const quaternion<double> q = axes_to_quaternion({x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z});
    return {float(q.w), float(q.x), float(q.y), float(q.z)};
}

void draw_places_on_body(Places* places, TopoSphere* topography, const camera_pose& camera, float screen_w,
                         float screen_z, float text_scale, bool landing_horizontal) {
    if (!places || places->items.empty()) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const body_view view = view_of_body(m, camera);
    const label_scale s{screen_w, screen_z, text_scale};
    for (const auto& [key, place] : places->items)
        if (place.display) draw_place(view, key, place, topography, s, landing_horizontal);
}

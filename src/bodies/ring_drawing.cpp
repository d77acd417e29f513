/*
 * Draws a particle ring with fixed-function GL. A brightness is worked out for each ring vertex
 * from the light's and the eye's angles to the ring plane. Each grid quad is then drawn as a
 * triangle strip, and quads that a shadow edge crosses are split into a lit part and a shadowed
 * part. A ring_view carries the body's direction, scale, matrix and light. Its half selection lets
 * the near and far halves be drawn in separate passes around the body. corner_point reads the
 * shared brightness table, so compute_ring_brightness must run first, which
 * draw_ring_fixed_function does.
 */
#include "bodies/ring_drawing.h"

#include <GL/glew.h>

#include <cmath>
#include <numbers>

#include "formats/settings.h"
#include "gfx/srgb_tables.h"
#include "solar/particle_ring.h"
#include "surface/body_shading.h"

// One brightness per ring vertex, filled by compute_ring_brightness and read when the quads are
// drawn.
std::array<float, 30 * 181> ring_brightness_table;

ring_view ring_view_of(const body_shading& body, bool half, bool near) {
    ring_view view;
    view.dir = body.dir;
    view.ratio = body.ratio;
    view.mpw = body.mpw;
    view.light = body.light;
    view.half = half;
    view.near = near;
    return view;
}

namespace {

static_assert(RING_VERTICES == 30 * 181);

// exp(-1/x), 0 for a grazing x of 0.
double fade(double x) {
    return x > 0 ? std::exp(-1 / x) : 0;
}

// Split strips of each crossing mask; -1 marks the end of a strip shorter than five points.
struct split_rule {
    int mask;
    int a[5], b[5];
};
constexpr split_rule split_rules[6] = {
    {3, {0, 4, 5, -1, -1}, {4, 1, 5, 3, 2}},  {5, {4, 0, 5, 2, 3}, {1, 4, 5, -1, -1}},
    {10, {0, 1, 4, 3, 5}, {4, 5, 2, -1, -1}}, {12, {1, 4, 0, 5, 2}, {4, 5, 3, -1, -1}},
    {9, {0, 4, 2, 5, -1}, {4, 1, 5, 3, -1}},  {6, {0, 1, 4, 5, -1}, {4, 5, 2, 3, -1}},
};
// Corners are ordered (k,j), (k+1,j), (k,j+1), (k+1,j+1), so edges 0-1 and 2-3 run along the
// radius and 0-2 and 1-3 along the angle.
constexpr int split_edges[4][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 3}};

ring_point interpolate(const ring_point& p, const ring_point& q, float t) {
    ring_point r;
    r.position = p.position + (q.position - p.position) * t;
    r.s = p.s + (q.s - p.s) * t;
    r.brightness = p.brightness + (q.brightness - p.brightness) * t;
    // An interpolated point lies on the shadow edge, where the shadow value is zero.
    r.shadow = 0;
    return r;
}

vector3<double> to_view(const ring_view& view, const vector3<float>& v) {
    const vector3<double> p{v.x, v.y, v.z};
    // Ring units scaled by ratio, turned by mpw and moved by the body's direction give the vertex
    // in view space.
    return view.mpw * (p * view.ratio) + view.dir;
}

// With half selection: whether the points pass (near: all nearer than the body centre; far: one farther).
bool in_selected_half(const ring_view& view, const vector3<float>* points, int count) {
    if (!view.half) return true;
    const double centre = view.dir.norm();
    bool all_near = true;
    for (int i = 0; i < count; ++i) all_near = all_near && to_view(view, points[i]).norm() < centre;
    // A quad is near only if every point is nearer than the centre, so a quad that straddles the
    // centre goes to the far pass, and each quad falls in just one pass.
    return view.near ? all_near : !all_near;
}

void emit(const ring_point& p, bool unlit, float ambient, const std::array<float, 3>& color) {
    // Shadowed vertices get only the ambient light; the colour is scaled in linear light and then
    // converted to sRGB.
    const float c = unlit ? ambient : p.brightness + ambient;
    float rgb[3] = {color[0] * c, color[1] * c, color[2] * c};
    color_linear_to_srgb(rgb);
    glColor3f(rgb[0], rgb[1], rgb[2]);
    glTexCoord2f(p.s, 0);
    glVertex3f(p.position.x, p.position.y, p.position.z);
}

ring_point corner_point(const particle_ring& ring, int k, int j) {
    const int i = ring_vertex_index(k, j);
    // The texture coordinate comes from the radius index k alone, so the texture varies only
    // across the ring's width.
    return {ring.vertices[size_t(i)], ring.tex_coords[size_t(k)], ring_brightness_table[size_t(i)],
            ring.shadow[size_t(i)]};
}

void draw_whole_quad(const particle_ring& ring, int k, int j, const ring_view& view, float ambient) {
    const ring_point p[4] = {corner_point(ring, k, j), corner_point(ring, k + 1, j),
                             corner_point(ring, k, j + 1), corner_point(ring, k + 1, j + 1)};
    const vector3<float> positions[4] = {p[0].position, p[1].position, p[2].position, p[3].position};
    if (!in_selected_half(view, positions, 4)) return;
    glBegin(GL_TRIANGLE_STRIP);
    for (const ring_point& q : p) emit(q, q.shadow > 0, ambient, view.color);
    glEnd();
}

}  // namespace

double ring_phase_factor(double a) {
    // The last factor takes the result to zero at a = π; at a = 0, h is 0 and the whole result is
    // exactly 1.
    const double d = std::exp(-0.45695361);
    const double h = 274.34054296006974 * std::sin(a / 2);
    return std::exp(-0.62 * a) / (2 + d) * (d / std::sqrt(1 + h * h) + 2) * (1 - a / std::numbers::pi);
}

double ring_brightness(double mu, double mu0, bool opposite_sides, double phase_factor) {
    const double b = mu0 * 0.25 * phase_factor;
    // A zero or NaN b, such as light lying in the ring plane, gives no brightness.
    if (!(b != 0)) return 0;
    double h = 0;
    if (opposite_sides) {
        if (mu + mu0 <= 0) return 0;
        // At mu 0, a is infinite and the exponential goes to zero.
        const double a = mu > 0 ? 1 / mu : INFINITY;
        h = b * (1 - std::exp(-(a + 1 / mu0))) / (mu + mu0);
    } else if (std::abs(mu - mu0) < 1e-9) {
        // When mu equals mu0, the difference quotient below becomes its limit, the derivative
        // exp(-1/mu)/mu².
        h = mu > 0 ? b * fade(mu) / (mu * mu) : 0;
    } else {
        h = b * (fade(mu) - fade(mu0)) / (mu - mu0);
    }
    return 40 * h;
}

void compute_ring_brightness(const particle_ring& ring, const ring_view& view) {
    // The law's angle is the ring's own value (the shadowed body's shader reads the same one); the
    // phase angle of each vertex plays no part.
    const double phase = ring_phase_factor(ring.value);
    // The ring plane's normal is the body frame's z axis; mu0 takes its absolute value, so either
    // face can be the lit one.
    const vector3<double> normal = view.mpw * vector3<double>{0, 0, 1};
    const vector3<double> to_light = -view.light;
    const double light_side = dot(to_light, normal);
    const double mu0 = std::abs(light_side);
    for (int i = 0; i < RING_VERTICES; ++i) {
        const vector3<double> w = to_view(view, ring.vertices[size_t(i)]);
        const double n = w.norm();
        // A vertex at the eye falls back on the body's direction.
        const vector3<double> e = n > 0 ? w / n : view.dir;
        const double view_side = dot(e, normal);
        // True when the light and the eye are on different faces of the ring plane, with a grazing
        // zero counting as different.
        const bool opposite_sides = light_side * -view_side <= 0;
        ring_brightness_table[size_t(i)] =
            float(ring_brightness(std::abs(view_side), mu0, opposite_sides, phase));
    }
}

split_quad split_ring_quad(const ring_point corners[4]) {
    split_quad q;
    for (int i = 0; i < 4; ++i) q.points[i] = corners[i];
    int found = 0;
    for (int e = 0; e < 4; ++e) {
        const ring_point& p0 = corners[split_edges[e][0]];
        const ring_point& p1 = corners[split_edges[e][1]];
        // Only a strict change of sign counts; a corner with a shadow value of exactly zero makes
        // no crossing. Shadows -1 and 3 give t = 0.25.
        if (!(p0.shadow * p1.shadow < 0)) continue;
        q.mask |= 1 << e;
        if (found < 2) q.points[4 + found++] = interpolate(p0, p1, -p0.shadow / (p1.shadow - p0.shadow));
    }
    // Only the six two-edge masks have rules; any other mask leaves count_a at 0, and the drawer
    // then skips the quad.
    for (const split_rule& rule : split_rules) {
        if (rule.mask != q.mask) continue;
        for (int i = 0; i < 5 && rule.a[i] >= 0; ++i) q.strip_a[q.count_a++] = rule.a[i];
        for (int i = 0; i < 5 && rule.b[i] >= 0; ++i) q.strip_b[q.count_b++] = rule.b[i];
    }
    return q;
}

void draw_ring_split_quad(const particle_ring& ring, int k, int j, const ring_view& view, float ambient) {
    const ring_point corners[4] = {corner_point(ring, k, j), corner_point(ring, k + 1, j),
                                   corner_point(ring, k, j + 1), corner_point(ring, k + 1, j + 1)};
    const split_quad q = split_ring_quad(corners);
    if (q.count_a == 0) return;
    vector3<float> positions[6];
    for (int i = 0; i < 6; ++i) positions[i] = q.points[i].position;
    if (!in_selected_half(view, positions, 6)) return;
    // Every rule's strip a holds corner 0, so that strip takes corner 0's lit or shadowed state
    // and strip b the other.
    const bool corner0_shadowed = corners[0].shadow > 0;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < q.count_a; ++i) emit(q.points[q.strip_a[i]], corner0_shadowed, ambient, view.color);
    glEnd();
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < q.count_b; ++i) emit(q.points[q.strip_b[i]], !corner0_shadowed, ambient, view.color);
    glEnd();
}

void draw_ring_fixed_function(const particle_ring& ring, const kvl_draw_struct&, const ring_view& view) {
    compute_ring_brightness(ring, view);
    glPushAttrib(GL_ENABLE_BIT);
    // Lighting is off because emit sets each vertex's colour; culling is off so both faces of the
    // ring show.
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, GLuint(ring.texture));
    if (ring.texture)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    const float ambient = global_settings.lighting.ambient;
    for (int k = 0; k < RING_RADII - 1; ++k) {
        for (int j = 0; j < RING_ANGLES - 1; ++j) {
            // The split flag is read at the quad's first corner.
            if (ring.split[size_t(ring_vertex_index(k, j))])
                draw_ring_split_quad(ring, k, j, view, ambient);
            else
                draw_whole_quad(ring, k, j, view, ambient);
        }
    }
    glPopAttrib();
}

void draw_ring_strip(const vector3<float>* vertices, const float* tex_coords, const float* brightness,
                     const int* indices, int count, bool unlit, const std::array<float, 3>& color) {
    const float ambient = global_settings.lighting.ambient;
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < count; ++i) {
        const int n = indices[i];
        // Strip vertices carry no shadow value; the unlit flag darkens the whole strip.
        emit({vertices[n], tex_coords[n], brightness[n], 0}, unlit, ambient, color);
    }
    glEnd();
}

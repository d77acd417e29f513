/*
 * Finds the Earth's ocean glint as screen points and intensities, then draws them as triangles.
 * sample_earth_glint clears the shared shadow-point list and samples two sets of eye-space points.
 * One is a 60 × 60 grid of eye rays across the frustum rectangle, and the other is rings of
 * surface normals around the specular point. Each accepted hit adds a screen point and stores its
 * sample at the index that point receives. draw_glint_mesh triangulates those points and draws the
 * triangles under an identity model-view, and draw_earth_glint builds the glint_view from the
 * model-view, frustum and settings.
 */
#include "surface/earth_glint.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "core/body_positions.h"
#include "core/planet_positions.h"
#include "formats/settings.h"
#include "gfx/kvl_draw_struct.h"
#include "surface/eclipse_shadows.h"
#include "surface/planet_shading.h"
#include "surface/shadow_geometry.h"

namespace {

constexpr int EARTH = 2;
constexpr int GRID = 60;

struct glint_sampler {
    const glint_view& view;
    double k, t0;
    // The near-plane frustum edges carried to the plane z = -screen_z.
    float l, r, b, t;  // the scaled screen rectangle

    bool inside(double x, double y) const { return x >= l && x <= r && y >= b && y <= t; }

    void keep(const vector3<double>& P, const vector3<double>& N, double x, double y) {
        // V runs from P to the eye at the origin.
        const double s = glint_intensity(N, view.to_sun, (-P).normalized(), k, t0);
        if (s < 0) return;
        double u = 0, v = 0;
        dir_to_texcoord(view.eye_to_body * N, u, v);
        const int id = add_shadow_point(float(x), float(y));
        std::vector<shadow_sample>& buffer = shadow_samples();
        // Ids index the sample buffer, which grows so that each point's sample sits at its list
        // position.
        if (buffer.size() <= size_t(id)) buffer.resize(size_t(id) + 1);
        buffer[size_t(id)] = {P, float(s), float(x), float(y), float(u), float(v)};
    }

    void sample_grid() {
        const vector3<double>& C = view.centre;
        const double R = view.radius;
        for (int a = 0; a < GRID; ++a)
            for (int c = 0; c < GRID; ++c) {
                // Both edges are included: a = 0 gives b and a = 59 gives t.
                const double y = b + (t - b) * a / (GRID - 1.0), x = l + (r - l) * c / (GRID - 1.0);
                const vector3<double> d = vector3<double>{x, y, -view.screen_z}.normalized();
                // along is the centre's projection on the ray, and off2 is the squared distance of
                // the centre from the ray; a value above R² misses.
                const double along = dot(d, C), off2 = C.norm2() - along * along;
                if (off2 > R * R) continue;
                const double hit = along - std::sqrt(R * R - off2);
                // A hit behind the eye, or NaN, is skipped.
                if (!(hit > 0)) continue;
                const vector3<double> P = d * hit;
                keep(P, (P - C) / R, x, y);
            }
    }

    void sample_rings(double alpha) {
        const vector3<double>& C = view.centre;
        const double R = view.radius;
        // The Sun is placed 10⁶ times beyond the Earth along to_sun, so the specular point sees
        // nearly parallel light.
        const vector3<double> G = specular_point({}, C, R, C + view.to_sun * (1e6 * (C.norm() + R)));
        const vector3<double> g = (G - C).normalized();
        const vector3<double> p = get_a_normal_unit_vector(g), q = cross(g, p);
        const double scale = alpha / (M_PI / 4);
        // For example, alpha = 0.1 gives scale ≈ 0.127, so m = 7 → 20 and rings = 3 → 5.
        const int m = std::clamp(int(60 * scale), 20, 60), rings = std::clamp(int(30 * scale), 5, 30);
        for (int j = 1; j <= rings; ++j) {
            // Steps of (π/10)/(rings - 1), so with 5 rings beta runs from π/40 to π/8.
            const double beta = j * (M_PI / 10) / (rings - 1);
            for (int i = 0; i < m; ++i) {
                const double phi = (i + 0.5) * 2 * M_PI / m;
                const vector3<double> N =
                    g * std::cos(beta) + (p * std::cos(phi) + q * std::sin(phi)) * std::sin(beta);
                const vector3<double> P = C + N * R;
                // Skips the night side, surfaces facing away from the eye, and points not in front
                // of it (z < 0).
                if (dot(N, view.to_sun) <= 0 || dot(N, -P) <= 0 || !(P.z < 0)) continue;
                // Perspective projection onto the plane z = -screen_z.
                const double x = -view.screen_z * P.x / P.z, y = -view.screen_z * P.y / P.z;
                if (inside(x, y)) keep(P, N, x, y);
            }
        }
    }
};

void draw_glint_triangles(int n, const float color[3]) {
    const std::vector<int32_t>& tri = get_shadow_triangles();
    const std::vector<shadow_sample>& buffer = shadow_samples();
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < n; ++t) {
        const shadow_sample* c[3];
        float u[3];
        for (int k = 0; k < 3; ++k) {
            c[k] = &buffer[size_t(tri[size_t(3 * t + k)])];
            u[k] = c[k]->u;
        }
        fix_texture_seam(u);
        for (int k = 0; k < 3; ++k) {
            glColor3f(color[0] * c[k]->shade, color[1] * c[k]->shade, color[2] * c[k]->shade);
            glTexCoord2f(u[k], c[k]->v);
            glVertex3d(c[k]->point.x, c[k]->point.y, c[k]->point.z);
        }
    }
    glEnd();
}

}  // namespace

float glint_shininess(float setting) {
    return std::isfinite(setting) && setting > 0 ? setting : 60.0f;
}

double glint_threshold(double k) {
    // For k = 60: 0.5^(1/60) ≈ 0.9885, acos ≈ 0.152, half ≈ 0.076, sine ≈ 0.076.
    return std::sin(std::acos(std::pow(0.5, 1 / k)) / 2);
}

double glint_intensity(const vector3<double>& N, const vector3<double>& n, const vector3<double>& V, double k,
                       double t0) {
    const double c = dot(N, n);
    if (c <= 0) return -1;
    // Blinn-Phong: the normal against the half vector between the light and the view.
    const double nh = dot(N, (n + V).normalized());
    double s = nh > 0 ? std::pow(nh, k) : 0;
    // Below t0 the highlight fades as √(c/t0).
    if (c < t0) s *= std::sqrt(c / t0);
    return s < 0.001 ? -1 : s;
}

void fix_texture_seam(float u[3]) {
    const bool high = u[0] > 0.9f || u[1] > 0.9f || u[2] > 0.9f;
    const bool low = u[0] < 0.1f || u[1] < 0.1f || u[2] < 0.1f;
    // Only a triangle with both a high and a low u crosses the seam: for example, (0.95, 0.02,
    // 0.97) becomes (0.95, 1.02, 0.97).
    if (!high || !low) return;
    for (int k = 0; k < 3; ++k)
        if (u[k] < 0.1f) u[k] += 1;
}

int sample_earth_glint(const glint_view& view) {
    clear_shadow_points();
    const double d = view.centre.norm(), R = view.radius;
    if (d <= R) return 0;
    // alpha is the Earth's angular radius.
    const double alpha = std::asin(R / d);
    if (alpha < 0.005) return 0;
    const double k = glint_shininess(view.shininess);
    // 0.2% larger than the frustum rectangle.
    const float scale = 1.002f * view.screen_z / view.near;
    glint_sampler s{view,
                    k,
                    glint_threshold(k),
                    view.left * scale,
                    view.right * scale,
                    view.bottom * scale,
                    view.top * scale};
    s.sample_grid();
    s.sample_rings(alpha);
    return int(shadow_point_list().size());
}

void draw_earth_glint(const kvl_draw_struct& context, int planet, const float color[3]) {
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    glint_view view;
    view.centre = {m[12], m[13], m[14]};
    view.radius = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    if (!(view.radius > 0)) return;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) view.eye_to_body(c, r) = m[4 * c + r] / view.radius;
    view.to_sun = (context.world_to_eye * (sun_position - planet_object_position(planet))).normalized();
    const frustum& f = current_frustum(context);
    view.left = f.left;
    view.right = f.right;
    view.bottom = f.bottom;
    view.top = f.top;
    // A non-positive near plane becomes 1, because it divides the rectangle's scale.
    view.near = f.near > 0 ? f.near : 1;
    view.screen_z = global_settings.configuration.screen_z;
    view.shininess = global_settings.earth.shininess;
    draw_glint_mesh(view, color);
}

void draw_glint_mesh(const glint_view& view, const float color[3]) {
    // At least three points are needed for a triangle.
    if (sample_earth_glint(view) < 3) return;
    const int n = triangulate_shadow_points();
    if (n == 0) return;
    glPushMatrix();
    // The samples are already in eye coordinates.
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    draw_glint_triangles(n, color);
    glPopMatrix();
}

/*
 * Draws the glow of the modelled galaxy as a sphere mesh of radius GLOW_MODEL_RADIUS coloured by
 * integrated brightness. draw_galaxy_model reads the scaled model-view to find the galaxy's
 * distance and apparent radius, picks grid steps from their ratio, swaps in a frame whose z axis
 * faces the eye, fills a static grid through grid_brightness and glow_brightness, and draws it
 * additively. tables() caches the normalised blackbody colour and the column angles on first use.
 * Only grid entries on the chosen steps are rewritten each call, and draw_grid reads only those.
 */
#include "deepsky/galaxy_glow.h"

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "deepsky/blackbody.h"
#include "gfx/srgb_tables.h"

namespace {

constexpr double MODEL_TEMPERATURE = 4424.2421875;  // kelvin
constexpr int SAMPLES = 40;

struct glow_tables {
    float color[3];
    double cos_phi[GLOW_COLUMNS], sin_phi[GLOW_COLUMNS];
};

const glow_tables& tables() {
    // Built once: the colour is scaled so its largest channel is 1, and column k sits at angle
    // 2πk/40, so column 40 repeats column 0 and closes the ring.
    static const glow_tables t = [] {
        glow_tables g{};
        const vector3<float> c = xyz_to_linear_srgb(blackbody_xyz(float(MODEL_TEMPERATURE)));
        const float m = std::max({c.x, c.y, c.z});
        g.color[0] = c.x / m, g.color[1] = c.y / m, g.color[2] = c.z / m;
        for (int k = 0; k < GLOW_COLUMNS; ++k) {
            const double a = 2 * std::numbers::pi * k / 40;
            g.cos_phi[k] = std::cos(a), g.sin_phi[k] = std::sin(a);
        }
        return g;
    }();
    return t;
}

// Point on the unit sphere; theta 0 is (0, 0, -1), the pole facing away from a camera on the +z
// axis.
vector3<double> grid_point(double theta, double cos_phi, double sin_phi) {
    const double s = std::sin(theta);
    return {cos_phi * s, sin_phi * s, -std::cos(theta)};
}

float grid_brightness(double eye, double theta, double cos_phi, double sin_phi) {
    const vector3<double> s = grid_point(theta, cos_phi, sin_phi);
    const vector3<double> camera{0, 0, eye};
    const vector3<double> to_point = s - camera;
    const double distance = to_point.norm();
    // A point at the camera, or a NaN distance, gives no light.
    if (!(distance > 0)) return 0;
    const vector3<double> p = to_point / distance;
    if (eye > 1.05) {
        // The sight line through s meets the unit sphere again at s - chord·p when chord = 2 s·p,
        // so the integral runs back from s toward the camera across the whole inside of the
        // sphere; chord ≤ 0 means s is on the near side.
        const double chord = 2 * dot(p, s);
        return chord > 0 ? glow_brightness(s, -p, chord) : 0;
    }
    // Near or inside the sphere the integral runs from the camera out to the point.
    return glow_brightness(camera, p, distance);
}

struct glow_vertex {
    float color[3];
    vector3<float> position;
};

void emit(const glow_vertex& v) {
    glColor3fv(v.color);
    glVertex3f(v.position.x, v.position.y, v.position.z);
}

// The frame at the galaxy whose z axis points from its centre to the eye.
void load_facing_frame(const double t[3], double d) {
    // n is the unit vector from the galaxy toward the eye at the eye-space origin; crossing it
    // with the axis it is least aligned with keeps a well away from zero length.
    const vector3<double> n{-t[0] / d, -t[1] / d, -t[2] / d};
    vector3<double> a = std::abs(n.y) > std::abs(n.x) ? cross(n, vector3<double>{1, 0, 0})
                                                      : cross(vector3<double>{0, 1, 0}, n);
    a = a / a.norm();
    const vector3<double> b = cross(n, a);
    // Columns a, b, n and the translation, column-major; this replaces the scaled model-view, so
    // fill_grid applies the radius itself.
    const double m[16] = {a.x, a.y, a.z, 0, b.x, b.y, b.z, 0, n.x, n.y, n.z, 0, t[0], t[1], t[2], 1};
    glLoadMatrixd(m);
}

using glow_grid = std::array<std::array<glow_vertex, GLOW_COLUMNS>, GLOW_ROWS>;

void fill_grid(glow_grid& grid, double eye, double radius, int rs, int cs) {
    const glow_tables& t = tables();
    const double theta_max = glow_theta_max(eye);
    for (int row = 0; row < GLOW_ROWS; row += rs) {
        // Row 0 is the far pole and row 150 reaches theta_max; only rows and columns on multiples
        // of rs and cs are filled.
        const double theta = row / 150.0 * theta_max;
        for (int column = 0; column < GLOW_COLUMNS; column += cs) {
            const float b = grid_brightness(eye, theta, t.cos_phi[column], t.sin_phi[column]);
            glow_vertex& v = grid[size_t(row)][size_t(column)];
            v.color[0] = t.color[0] * b, v.color[1] = t.color[1] * b, v.color[2] = t.color[2] * b;
            // The colour is scaled by brightness in linear light, then converted to sRGB in place.
            color_linear_to_srgb(v.color);
            const vector3<double> s = grid_point(theta, t.cos_phi[column], t.sin_phi[column]) * radius;
            v.position = {float(s.x), float(s.y), float(s.z)};
        }
    }
}

void draw_grid(const glow_grid& grid, int rs, int cs) {
    glBegin(GL_TRIANGLE_FAN);
    // Row 0 is one point for every column, so the first ring is a fan around it; this fan and each
    // strip below close by repeating column 0.
    emit(grid[0][0]);
    for (int c = 0; c <= 40 - cs; c += cs) emit(grid[size_t(rs)][size_t(c)]);
    emit(grid[size_t(rs)][0]);
    glEnd();
    // Strips join ring k to ring k + rs while ring k + rs stays within row 150.
    for (int k = rs; k + rs <= 150; k += rs) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int c = 0; c <= 40 - cs; c += cs) {
            emit(grid[size_t(k)][size_t(c)]);
            emit(grid[size_t(k + rs)][size_t(c)]);
        }
        emit(grid[size_t(k)][0]);
        emit(grid[size_t(k + rs)][0]);
        glEnd();
    }
}

}  // namespace

float glow_brightness(const vector3<double>& start, const vector3<double>& direction, double length) {
    if (!(length > 0)) return 0;
    // Left-endpoint sum of 40 samples; x2 is (|q| / 0.05)², floored at 2.5e-7 so the sample at the
    // centre stays finite, and the profile 1 / (x²(1 + x²)) falls as x^-4 far out.
    const double step = length / SAMPLES;
    double sum = 0;
    for (int i = 0; i < SAMPLES; ++i) {
        const vector3<double> q = start + direction * (step * i);
        const double x2 = std::max(2.5e-7, dot(q, q) / 0.0025);
        sum += 1 / (x2 * (1 + x2));
    }
    // The sum times step approximates the path integral; 60 scales it and 100 caps a sight line
    // through the centre.
    return float(std::min(100.0, 60 * step * sum));
}

double glow_theta_max(double eye) {
    // From outside, the limb lies acos(1/eye) from the near pole: eye 2 gives π − π/3 = 2π/3.
    // Inside, eye 1 gives π, the whole sphere, and eye 0 gives π/2.
    if (eye > 1.05) return std::numbers::pi - std::acos(1 / eye);
    return std::numbers::pi - std::acos(std::min(1.0, eye));
}

float glow_grid_brightness(double eye, double theta, double phi) {
    return grid_brightness(eye, theta, std::cos(phi), std::sin(phi));
}

void glow_steps(double ratio, int& row_step, int& column_step) {
    // Truncated to an integer: ratio 0.01 gives 25, so rows step 10 and columns 3; ratio 0.05
    // gives 5 and 3; any ratio of 0.25 or more gives 1 and 1.
    const int step = int(std::clamp(0.25 / ratio, 1.0, 1000.0));
    row_step = std::min(step, 10);
    column_step = std::min(step, 3);
}

void draw_galaxy_model(const kvl_draw_struct&, const vector3<double>&) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glScaled(GLOW_MODEL_RADIUS, GLOW_MODEL_RADIUS, GLOW_MODEL_RADIUS);
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Length of the first column: the galaxy radius in eye units, with the GLOW_MODEL_RADIUS scale
    // already applied.
    const double radius = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    const double t[3] = {m[12], m[13], m[14]};
    const double d = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    // Skips a galaxy at the eye or one smaller than a hundredth of its distance; NaN values fail
    // these tests too.
    if (!(d > 0) || !(radius / d >= 0.01)) {
        glPopMatrix();
        return;
    }
    int rs = 1, cs = 1;
    glow_steps(radius / d, rs, cs);
    load_facing_frame(t, d);
    static glow_grid grid;
    // d / radius puts the camera in model radii, as grid_brightness and glow_theta_max expect.
    fill_grid(grid, d / radius, radius, rs, cs);
    // Additive blending with depth writes off adds the glow onto what is drawn; the blend function
    // and depth mask are set back afterwards, while texturing and lighting stay disabled.
    glDepthMask(GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    draw_grid(grid, rs, cs);
    glPopMatrix();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
}

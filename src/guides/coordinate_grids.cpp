/*
 * Draws the celestial, galactic and ecliptic reference grids. The celestial and galactic grids
 * each set a colour from the colour table, then draw number labels and a `draw_sphere_grid` net
 * scaled to the grid radius, with the net's frame given as a matrix. The ecliptic grid is a
 * 72-segment circle in the planetarium view and a fading cross with a square in the space view. A
 * colour key missing from the table silently skips its layer.
 */
#include "guides/coordinate_grids.h"

#include <GL/glew.h>

#include <cmath>
#include <stdexcept>

#include "core/angle_units.h"
#include "core/constants.h"
#include "formats/color_table.h"
#include "guides/sky_lines.h"
#include "guides/sphere_grid.h"

namespace {

// A hair outside the unit sphere, so the grid lies just beyond things drawn at radius 1.
constexpr float CELESTIAL_RADIUS_PLNT = 1.00005f;
// The equator's tilt of the grids, as stored; not the rounded value of the frame matrices.
constexpr double GRID_OBLIQUITY_RAD = -0.40909280422232897;
constexpr double GRID_OBLIQUITY_DEG = -23.439291111111114;
constexpr double ECLIPTIC_CROSS_AU = 100;

float grid_radius(const kvl_draw_struct& context) {
    return is_space_view(context) ? space_sphere_radius(context.view_scale) : CELESTIAL_RADIUS_PLNT;
}

matrix3<float> to_float(const matrix3<double>& m) {
    matrix3<float> f;
    for (int i = 0; i < 9; ++i) f.m[i] = float(m.m[i]);
    return f;
}

void multiply_gl(const matrix3<double>& m) {
    // The 3x3 rotation is laid out column by column as OpenGL's 4x4 column-major array, with no
    // translation.
    const double g[16] = {m(0, 0), m(1, 0), m(2, 0), 0, m(0, 1), m(1, 1), m(2, 1), 0,
                          m(0, 2), m(1, 2), m(2, 2), 0, 0,       0,       0,       1};
    glMultMatrixd(g);
}

void draw_scaled_grid(const kvl_draw_struct& context, const matrix3<float>& m, float d) {
    glPushMatrix();
    glScalef(d, d, d);
    draw_sphere_grid(context, m);
    glPopMatrix();
}

void draw_celestial_labels(float d, float s) {
    glPushMatrix();
    glRotated(GRID_OBLIQUITY_DEG, 1, 0, 0);
    // Hour labels 0, 2, ... 22 (12 labels) sit 15 degrees per hour apart on the equator; the -90
    // and the 0.3 nudges shift the angle and set the text a little off the line.
    for (int h = 0; h <= 22; h += 2) place_grid_number(15.0f * float(h) - 0.3f - 90, 0.3f, d, s, h, "\\Sh");
    for (int dec = -90; dec <= 90; dec += 15)
        place_grid_number(-90.3f, float(dec) + 0.3f, d, s, dec, DEGREE_SIGN);
    glPopMatrix();
}

void draw_galactic_labels(float d, float s) {
    glPushMatrix();
    multiply_gl(MAT_GAL_TO_ECL);
    for (int l = 0; l <= 330; l += 30) place_grid_number(float(l) - 0.3f - 90, 0.3f, d, s, l, DEGREE_SIGN);
    for (int b = -90; b <= 90; b += 15) place_grid_number(-90.3f, float(b) + 0.3f, d, s, b, DEGREE_SIGN);
    glPopMatrix();
}

void draw_ecliptic_circle(const kvl_draw_struct& context) {
    if (!use_grid_color("GridEclipticPlnt")) return;
    glLineWidth(sky_line_width(context, 2));
    glBegin(GL_LINES);
    // 72 segments of 5 degrees make the unit circle in the z = 0 plane.
    for (int k = 0; k < 72; ++k) {
        const double a0 = 5.0 * k * DEG_TO_RAD, a1 = 5.0 * (k + 1) * DEG_TO_RAD;
        const vector3<double> p0{std::cos(a0), std::sin(a0), 0}, p1{std::cos(a1), std::sin(a1), 0};
        // Segments under the ground are skipped one at a time, as for the outlines.
        if (segment_under_ground(context, p0, p1)) continue;
        glVertex3d(p0.x, p0.y, p0.z);
        glVertex3d(p1.x, p1.y, p1.z);
    }
    glEnd();
    glLineWidth(1);
}

void line(const kvl_draw_struct& context, float width, vector3<double> a, vector3<double> b) {
    glLineWidth(sky_line_width(context, width));
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
}

void draw_ecliptic_cross(const kvl_draw_struct& context) {
    const float f = ecliptic_cross_fade(context.view_scale);
    if (!(f > 0)) return;
    RGBAf c;
    // Looked up directly rather than through `use_grid_color`, because its colour is dimmed and
    // faded below instead of used as stored.
    try {
        c = color_at(get_color_index("GridEclipticSpace"));
    } catch (const std::invalid_argument&) {
        return;
    }
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glPushMatrix();
    // Moving by minus the eye position puts the cross at the scene origin rather than at the
    // viewer.
    glTranslated(-context.eye_position.x, -context.eye_position.y, -context.eye_position.z);
    const double l = ECLIPTIC_CROSS_AU * AU_IN_PC_EXACT;
    glColor4f(0.8f * c.r, 0.8f * c.g, 0.8f * c.b, c.a * f);
    // The +x arm is drawn twice as wide as the other three, to mark that direction.
    line(context, 4, {0, 0, 0}, {l, 0, 0});
    line(context, 2, {0, 0, 0}, {-l, 0, 0});
    line(context, 2, {0, l, 0}, {0, -l, 0});
    glLineWidth(1);
    // The square is filled at a tenth of the line alpha.
    glColor4f(c.r, c.g, c.b, c.a * 0.1f * f);
    glBegin(GL_QUADS);
    glVertex3d(l, l, 0);
    glVertex3d(-l, l, 0);
    glVertex3d(-l, -l, 0);
    glVertex3d(l, -l, 0);
    glEnd();
    glPopMatrix();
    // Restores the culling and blending state pushed above.
    glPopAttrib();
}

}  // namespace

bool use_grid_color(const char* key) {
    try {
        // A key the table lacks raises `std::invalid_argument`, which is turned into false.
        const RGBAf& c = color_at(get_color_index(key));
        glColor4f(c.r, c.g, c.b, c.a);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

matrix3<float> celestial_grid_matrix() {
    const double c = std::cos(GRID_OBLIQUITY_RAD), s = std::sin(GRID_OBLIQUITY_RAD);
    // This is a rotation about the x axis by the stored obliquity.
    return to_float(matrix3<double>::from_rows({1, 0, 0}, {0, c, -s}, {0, s, c}));
}

matrix3<float> galactic_grid_matrix() {
    return to_float(MAT_GAL_TO_ECL);
}

float ecliptic_cross_fade(double view_scale) {
    // q is 100 AU over the view scale. At 200 AU q is 0.5, giving 1; at 500 AU q is 0.2, giving
    // 0.25; at 1000 AU q is 0.1, giving 0.
    const double q = ECLIPTIC_CROSS_AU * AU_IN_PC_EXACT / view_scale;
    // The `!(>=)` form also returns 0 for a NaN q.
    if (!(q >= 0.1)) return 0;
    return q < 0.5 ? float((q - 0.1) / 0.4) : 1.0f;
}

void draw_celestial_grid(const kvl_draw_struct& context) {
    if (!use_grid_color("GridCelestial")) return;
    const float d = grid_radius(context);
    glLineWidth(sky_line_width(context, 2));
    // The label size is d / 80 times the context's label size, about 0.0125 at radius 1 and label
    // size 1.
    draw_celestial_labels(d, d / 40 * 0.5f * context.label_size);
    draw_scaled_grid(context, celestial_grid_matrix(), d);
    glLineWidth(1);
}

void draw_galactic_grid(const kvl_draw_struct& context) {
    if (!use_grid_color("GridGalactic")) return;
    const float d = grid_radius(context);
    glLineWidth(sky_line_width(context, 2));
    draw_galactic_labels(d, d / 40 * 0.5f * context.label_size);
    draw_scaled_grid(context, galactic_grid_matrix(), d);
    glLineWidth(1);
}

void draw_ecliptic_grid(const kvl_draw_struct& context) {
    // Depth testing is switched on for both ecliptic forms.
    glEnable(GL_DEPTH_TEST);
    if (is_space_view(context))
        draw_ecliptic_cross(context);
    else
        draw_ecliptic_circle(context);
}

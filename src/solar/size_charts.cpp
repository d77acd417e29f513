/*
 * Draws the three size charts with fixed-function OpenGL. Each chart pushes the modelview matrix
 * and sets scale, depth offset and lighting. It then walks its bodies left to right, drawing a
 * sphere and grey captions per slot and translating to the next slot. Lighting and texturing
 * enabled for spheres are switched off by grey_text before each caption, and by end_lit_chart or
 * the tail of draw_chart_stars at the end. Planet slots are sized by planet_chart_slots in Saturn
 * radii, the second trans-Neptunian row is lowered by tno_row_offset, and draw_chart_ring shades
 * rings per vertex from light 0's stored position.
 */
#include "solar/size_charts.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/small_body_records.h"
#include "deepsky/blackbody.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/billboards.h"
#include "gfx/gl_matrices.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/sphere_drawing.h"
#include "gfx/srgb_tables.h"
#include "gfx/text_draw.h"
#include "gfx/ui_strings.h"
#include "script/switches.h"
#include "solar/chart_bodies.h"
#include "solar/small_body_material.h"

namespace {

constexpr float CAPTION_GREY = 0.8f;

struct tno_entry {
    const char* key;
    int number;
};
// Two rows of four slots. Pluto, found in row 0 by its number 134340, is drawn from its planet
// record rather than the minor-body table.
constexpr tno_entry tno_rows[2][4] = {
    {{"MP_136199", 136199}, {"PLNT_PLUTO", 134340}, {"MP_136108", 136108}, {"MP_90377", 90377}},
    {{"MP_136472", 136472}, {"MP_90482", 90482}, {"MP_50000", 50000}, {"MP_20000", 20000}},
};
// Its first radius, compared with Pluto's radius, sets the extra drop of the second row.
constexpr const char* TNO_REFERENCE = "MP_136472";

struct chart_star {
    const char* key;
    int temperature;
};
// Black-body temperatures, listed in the left-to-right order on screen.
constexpr chart_star chart_stars[] = {
    {"3DCHART_STARS_ZETA_ORIONIS", 45000}, {"3DCHART_STARS_SPICA", 29000},     {"3DCHART_STARS_VEGA", 9600},
    {"3DCHART_STARS_SUN", 5800},           {"3DCHART_STARS_BETELGEUSE", 3800},
};

void set_material(GLenum which, float r, float g, float b) {
    const GLfloat c[4] = {r, g, b, 1};
    glMaterialfv(GL_FRONT_AND_BACK, which, c);
}

// A line of text centred on the current origin, at the current colour and scale.
void centred_text(const std::string& text) {
    // Any matrix change made while drawing the text stays inside this push.
    glPushMatrix();
    draw_text_utf8_centered_locked(text, false);
    glPopMatrix();
}

// The scale comes after the translation, so the text shrinks about its own centre point at x, y.
void caption(float x, float y, float scale, const std::string& text) {
    glPushMatrix();
    glTranslatef(x, y, 0);
    glScalef(scale, scale, scale);
    centred_text(text);
    glPopMatrix();
}

void text_state() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
}

void lit_sphere_state() {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
}

void sphere() {
    draw_textured_sphere_ex(false, false);
}

// The textured globe of a planet turned like the body, its pole axis flattened.
void draw_globe(const chart_planet& p, int index) {
    // GL_ENABLE_BIT restores the caps that lit_sphere_state switches on, so the caller's depth
    // test, culling and lighting come back unchanged.
    glPushAttrib(GL_ENABLE_BIT);
    glPushMatrix();
    lit_sphere_state();
    // Every globe except Mars is turned 180 degrees about its z (pole) axis.
    if (index != CHART_MARS) glRotatef(180, 0, 0, 1);
    // Flattening 0.1 gives a polar scale of 1 / 1.1, about 0.909.
    glScaled(1, 1, 1 / (1 + p.flattening));
    sphere();
    glPopMatrix();
    glPopAttrib();
}

void draw_earth_clouds(const chart_planet& earth) {
    const unsigned clouds = chart_earth_cloud_texture();
    glBindTexture(GL_TEXTURE_2D, clouds);
    glEnable(GL_BLEND);
    // Colour-keyed blend: bright cloud texels cover the globe and dark ones let it show through.
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
    glPushAttrib(GL_ENABLE_BIT);
    glPushMatrix();
    lit_sphere_state();
    glRotatef(180, 0, 0, 1);
    // The shell is raised by 8 times the topography factor over the radius; for example, factor 10
    // on radius 6378 gives about 1.0125. A zero radius keeps the shell on the globe.
    const double shell = earth.radius > 0 ? 1 + 8 * double(topography_factor()) / earth.radius : 1;
    glScaled(shell, shell, shell);
    sphere();
    glPopMatrix();
    glPopAttrib();
    // Restores the alpha blend and leaves blending off, as draw_planet_body had it before the
    // clouds.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

// The planet's globe, clouds and ring in a frame scaled to `size`; the caller turned it up.
void draw_planet_body(const chart_planet& p, int index, double size) {
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    // Scaling first means the ring, given in planet radii, scales together with the globe.
    glScaled(size, size, size);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glDisable(GL_BLEND);
    draw_globe(p, index);
    if (index == CHART_EARTH && is_switch_on(SWITCH_PLANET_CLOUD)) draw_earth_clouds(p);
    if (p.has_ring) {
        glPushMatrix();
        glScaled(1, 1, 1 / (1 + p.flattening));
        draw_chart_ring(p.ring);
        glPopMatrix();
    }
}

void begin_lit_chart(float screen_scale, float depth, float scale) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
    set_material(GL_DIFFUSE, 1, 1, 1);
    set_material(GL_AMBIENT, 0.5f, 0.5f, 0.5f);
    // Screen scale, then the push to `depth`, then the chart scale, so chart units are multiplied
    // by both scales.
    glScalef(screen_scale, screen_scale, screen_scale);
    glTranslatef(0, 0, depth);
    glScalef(scale, scale, scale);
    // Light 0 is directional (w = 0), from slightly left along +z of the chart frame.
    // draw_chart_ring reads this same position back to shade rings.
    const GLfloat light[4] = {-0.4f, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, light);
}

// Undoes the texturing and lighting of begin_lit_chart and turns blending back on; depth test and
// light 0 stay enabled.
void end_lit_chart() {
    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}

// Captions are drawn unlit and untextured, so each caption after a sphere is preceded by this
// call.
void grey_text() {
    text_state();
    glColor3f(CAPTION_GREY, CAPTION_GREY, CAPTION_GREY);
}

// Pluto is drawn at a fixed 0.8 with size 1, not scaled by its radius. draw_minor_body uses the
// same 0.8 for a body of Pluto's radius, making Pluto the unit of this chart.
void draw_pluto(const chart_planet& pluto) {
    set_material(GL_DIFFUSE, 1, 1, 1);
    set_material(GL_AMBIENT, 0.5f, 0.5f, 0.5f);
    glScalef(0.8f, 0.8f, 0.8f);
    glEnable(GL_TEXTURE_2D);
    glRotatef(-50, 1, 0, 0);
    glRotatef(90, 0, 0, 1);
    glBindTexture(GL_TEXTURE_2D, pluto.texture);
    draw_planet_body(pluto, CHART_PLUTO, 1);
}

void draw_minor_body(int index, double p) {
    const vector3<double> r = get_small_object_radii(index);
    // Pluto's radius p maps to 0.8; for example, r.x = 0.4 p gives 0.32. Without a Pluto radius, k
    // is 0 and the body collapses to a point.
    const double k = p > 0 ? 0.8 / p : 0;
    glScaled(r.x * k, r.y * k, r.z * k);
    // The body's z axis, and so r.z, runs up the screen.
    glRotatef(-90, 1, 0, 0);
    glDisable(GL_TEXTURE_2D);
    // The material routine switches these on itself, but not for a body it has no row for.
    lit_sphere_state();
    glEnable(GL_LIGHT0);
    set_small_body_material(index);
    sphere();
}

// One slot of the trans-Neptunian chart; a body missing from the minor-body table is left out.
void draw_tno_slot(const tno_entry& entry, int row, double a, double p, const chart_planet& pluto) {
    // Pluto is recognised only in row 0; the same number in row 1 would be looked up as a minor
    // body.
    const bool is_pluto = row == 0 && entry.number == 134340;
    const int index = is_pluto ? -1 : find_small_object_index(entry.key);
    if (is_pluto || index >= 0) {
        glPushAttrib(GL_ENABLE_BIT);
        glPushMatrix();
        if (is_pluto)
            draw_pluto(pluto);
        else
            draw_minor_body(index, p);
        glPopMatrix();
        glPopAttrib();
        glPushMatrix();
        // Row 1 already sits 2 + a lower, so raising its captions by a puts them at a fixed -3.25
        // from row 0 whatever a is.
        glTranslatef(0, -1.25f + (row == 1 ? float(a) : 0), 0);
        grey_text();
        glScalef(0.3f, 0.3f, 0.3f);
        centred_text(ui_text(entry.key));
        glTranslatef(0, -1, 0);
        glColor3f(0.5f, 0.7f, 0.8f);
        glScalef(0.7f, 0.7f, 0.7f);
        centred_text(std::to_string(entry.number));
        glPopMatrix();
    }
    // The step happens even for a skipped body, so an empty slot keeps its place.
    glTranslatef(2, 0, 0);
}

double ring_factor(const chart_planet& p) {
    // The ring's outer radius in planet radii, or 1 without a ring or with a non-positive outer
    // radius.
    return p.has_ring && p.ring.outer_radius > 0 ? p.ring.outer_radius : 1;
}

}  // namespace

std::array<double, CHART_PLANETS> planet_chart_slots(const std::array<double, CHART_PLANETS>& radius,
                                                     const std::array<double, CHART_PLANETS>& ring,
                                                     double saturn_radius) {
    std::array<double, CHART_PLANETS> w{};
    for (int j = 0; j < CHART_PLANETS; ++j) {
        // Saturn with ring factor 2.3 gives 2 * 1 * 2.3 = 4.6. A ringless planet at 0.11 of
        // Saturn's radius gives 0.22, which is raised to the 1.2 floor. A zero Saturn radius
        // leaves every slot at its floor.
        const double d = saturn_radius > 0 ? 2 * radius[size_t(j)] / saturn_radius * ring[size_t(j)] : 0;
        w[size_t(j)] = std::max(j < 4 ? 1.2 : 1.5, d);
    }
    return w;
}

double tno_row_offset(double reference_radius, double pluto_radius) {
    // A reference radius of 0.5 p gives 0.5, so row 1 ends up 2.5 units below row 0. A reference
    // larger than Pluto gives a negative value, which raises the row.
    return pluto_radius > 0 ? 1 - reference_radius / pluto_radius : 1;
}

vector3<float> chart_star_color(float temperature) {
    const vector3<float> c = xyz_to_linear_srgb(blackbody_xyz(temperature));
    const float m = std::max({c.x, c.y, c.z});
    // (0.5, 0.25, 0.1) becomes (1, 0.5, 0.2). If no channel is above 0, the result is white.
    return m > 0 ? c / m : vector3<float>{1, 1, 1};
}

void draw_chart_ring(const chart_ring& ring) {
    // Without vertex or texture-coordinate arrays, the ring is not drawn.
    if (!ring.vertices || !ring.tex_coords) return;
    double m[16];
    // GL stores light positions in eye coordinates, so transforming the vertices by the modelview
    // puts both in the same space.
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    GLfloat light[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, light);
    vector3<double> l{light[0], light[1], light[2]};
    // A zero light vector falls back to +z.
    l = l.norm() > 0 ? l / l.norm() : vector3<double>{0, 0, 1};
    // One brightness per ring vertex, 30 * 181 = 5430 values, in a buffer shared by all calls.
    static float brightness[CHART_RING_RADII * CHART_RING_ANGLES];
    for (int i = 0; i < CHART_RING_RADII * CHART_RING_ANGLES; ++i) {
        const vector3<float>& v = ring.vertices[i];
        // The vertex is moved into eye space by the column-major modelview; w is not used.
        const vector3<double> e{m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12],
                                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13],
                                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14]};
        const double n = e.norm();
        // Cosine between the vertex-to-eye direction and the light direction. A vertex at the eye
        // counts as fully lit.
        const double c = n > 0 ? std::clamp(dot(-e / n, l), -1.0, 1.0) : 1;
        // Brightness falls linearly with the angle: 1 when aligned, 0.5 at 90 degrees, 0 when
        // opposite.
        brightness[i] = float(1 - std::acos(c) / std::numbers::pi);
    }
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, ring.texture);
    // Each vertex takes its row's texture coordinate, so the texture varies only across the ring's
    // width.
    auto vertex = [&](int row, int k) {
        const int i = row * CHART_RING_ANGLES + k;
        glColor3f(brightness[i], brightness[i], brightness[i]);
        glTexCoord2f(ring.tex_coords[row], 0);
        glVertex3fv(&ring.vertices[i].x);
    };
    // One strip per pair of neighbouring radial rows: 29 strips of 181 vertex pairs each.
    for (int i = 0; i + 1 < CHART_RING_RADII; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int k = 0; k < CHART_RING_ANGLES; ++k) {
            vertex(i, k);
            vertex(i + 1, k);
        }
        glEnd();
    }
    glPopAttrib();
}

void draw_chart_planets(const kvl_draw_struct&) {
    // The chart records are fetched again every frame.
    chart_planet planets[CHART_PLANETS];
    std::array<double, CHART_PLANETS> radius{}, rings{};
    for (int j = 0; j < CHART_PLANETS; ++j) {
        chart_planet_record(j, planets[j]);
        radius[size_t(j)] = planets[j].radius;
        rings[size_t(j)] = ring_factor(planets[j]);
    }
    // Saturn's radius is the unit. When it is 0, the globes are skipped but the captions are still
    // drawn.
    const double u = radius[CHART_SATURN];
    const auto w = planet_chart_slots(radius, rings, u);
    const auto& c = global_settings.configuration;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    begin_lit_chart(c.screen_w * c.title_width_ratio, -0.5f, 0.11f);
    grey_text();
    caption(0, 2.4f, 1, ui_text("3DCHART_PLANETS_TITLE"));
    double total = 0;
    for (const double x : w) total += x;
    // Starts at slot 0's centre so the row is centred. Widths 1.2, 1.2, 1.2, 1.2, 1.5, 4.6, 2, 2
    // total 14.9, which puts slot 0's centre at -7.45 + 0.6 = -6.85.
    glTranslated(-total / 2 + w[0] / 2, 0, 0);
    for (int j = 0; j < CHART_PLANETS; ++j) {
        const chart_planet& p = planets[j];
        glPushMatrix();
        // Chart y becomes the body's z (pole) axis before the body's own orientation is applied.
        glRotatef(-90, 1, 0, 0);
        apply_object_orientation(p.rotation);
        if (u > 0) draw_planet_body(p, j, p.radius / u);
        glPopMatrix();
        grey_text();
        caption(0, -1.9f, 0.35f, ui_text(p.key));
        // Centre to centre is half of this slot plus half of the next.
        if (j + 1 < CHART_PLANETS) glTranslated((w[size_t(j)] + w[size_t(j + 1)]) / 2, 0, 0);
    }
    end_lit_chart();
    glPopMatrix();
}

void draw_chart_tnos(const kvl_draw_struct&) {
    chart_planet pluto;
    chart_planet_record(CHART_PLUTO, pluto);
    const double p = pluto.radius;
    const int reference = find_small_object_index(TNO_REFERENCE);
    // Without the reference body, r is 0 and the drop is the full 1.
    const double r = reference >= 0 ? get_small_object_radii(reference).x : 0;
    const double a = tno_row_offset(r, p);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    begin_lit_chart(global_settings.configuration.screen_w, -0.56f, 0.2f);
    grey_text();
    const std::string title = ui_text("3DCHART_TNOS_TITLE");
    float width = 0, scale = 1;
    text_measure_utf8(title, width, scale);
    // Scaled so the measured title width becomes 7 chart units; a width of 0 keeps scale 1.
    caption(0, 3.2f, width > 0 ? 7 / width : 1, title);
    // Four slots 2 apart from x = -3 put the centres at -3, -1, 1 and 3.
    glTranslatef(-3, 1, 0);
    for (int row = 0; row < 2; ++row) {
        glPushMatrix();
        for (const tno_entry& entry : tno_rows[row]) draw_tno_slot(entry, row, a, p, pluto);
        glPopMatrix();
        // Row 1 drops 2 + a below row 0.
        glTranslated(0, -2 - a, 0);
    }
    end_lit_chart();
    glPopMatrix();
}

void draw_chart_stars(const kvl_draw_struct& context) {
    const auto& c = global_settings.configuration;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    // Stars are lit by light 1 instead of light 0, with no ambient term, so their colour comes
    // mostly from emission.
    glDisable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glDisable(GL_TEXTURE_2D);
    set_material(GL_AMBIENT, 0, 0, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const float screen = c.screen_w * c.title_width_ratio;
    glScalef(screen, screen, screen);
    glTranslatef(0, 0, -0.5f);
    const GLfloat toward_viewer[4] = {0, 0, -1, 0};
    glLightfv(GL_LIGHT1, GL_POSITION, toward_viewer);
    glScalef(0.105f, 0.105f, 0.105f);
    grey_text();
    caption(0, 3.3f, 1, ui_text("3DCHART_STARS_TITLE"));
    glTranslatef(-6.2f, 0, 0);
    for (const chart_star& star : chart_stars) {
        const vector3<float> k = chart_star_color(float(star.temperature));
        // Emission is 0.8 and diffuse 0.4 of the normalised colour, each sRGB-encoded before it
        // goes to GL.
        set_material(GL_EMISSION, srgb_encode(0.8f * k.x), srgb_encode(0.8f * k.y), srgb_encode(0.8f * k.z));
        set_material(GL_DIFFUSE, srgb_encode(0.4f * k.x), srgb_encode(0.4f * k.y), srgb_encode(0.4f * k.z));
        glPushMatrix();
        // Light 1 is specified again under toward_eye_pos(render_camera) for each star; the pop
        // leaves the sphere's own frame untouched.
        toward_eye_pos(context.render_camera);
        glLightfv(GL_LIGHT1, GL_POSITION, toward_viewer);
        glPopMatrix();
        // Turned on again because grey_text switched lighting off for the previous star's
        // captions.
        glEnable(GL_LIGHTING);
        sphere();
        grey_text();
        caption(0, 1.5f, 0.5f, std::to_string(star.temperature) + " " + ui_text("3DCHART_STARS_DEG"));
        caption(0, -1.6f, 0.4f, ui_text(star.key));
        // Centres at -6.2, -3.2, -0.2, 2.8 and 5.8.
        glTranslatef(3, 0, 0);
    }
    glPopMatrix();
    // Emission is cleared for later materials, and light 0 is restored as the active light with
    // depth test on.
    set_material(GL_EMISSION, 0, 0, 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHT0);
    glDisable(GL_NORMALIZE);
}

void draw_3d_chart(const kvl_draw_struct& context, int n) {
    if (n == 0) draw_chart_planets(context);
    if (n == 1) draw_chart_tnos(context);
    if (n == 2) draw_chart_stars(context);
}

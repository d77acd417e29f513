/*
 * Draws a major body as one entry of the space view's draw list. draw_planet_entry sets material
 * and light, moves to the body and scales by its radius. draw_planet_body then picks the globe's
 * path: the Earth's own drawing, Mars with topography or a plain globe, or the generic path, which
 * covers ringed planets, near topography (through the Hapke program for Mercury) and the plain
 * ellipsoid. Each shader path is tried first and falls back to fixed-function drawing when it
 * reports false. Decorations follow the globe, and the ring comes last, outside the globe's matrix
 * push; all of them read the shared `planets` and `ring_list` tables and the switches.
 */
#include "bodies/planet_drawing.h"

#include <GL/glew.h>

#include <cmath>

#include "bodies/ring_drawing.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/gl_matrices.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "gfx/shader_programs.h"
#include "gfx/sphere_drawing.h"
#include "guides/place_drawing.h"
#include "guides/places.h"
#include "scene/planet_lonlat.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/body_radii.h"
#include "solar/lighting.h"
#include "solar/particle_ring.h"
#include "solar/planet_layers.h"
#include "solar/solar_textures.h"
#include "surface/atmosphere_shell_drawing.h"
#include "surface/body_shading.h"
#include "surface/eclipse_shadows.h"
#include "surface/planet_atmospheres.h"
#include "surface/planet_shading.h"
#include "surface/ring_shading.h"
#include "surface/topography_drawing.h"

namespace {

constexpr int MERCURY = 0;
constexpr int MARS = 3;
constexpr int SATURN = 5;
// Compared with the radius-over-distance ratio: only above it, and with a topography loaded, is
// the surface drawn from topography tiles instead of as a smooth globe.
constexpr double TOPOGRAPHY_RATIO = 0.1134464;  // 6.5 degrees
constexpr double TEXTURE_OFFSET_DEG = 180;      // the maps start at longitude 180
// Variant number handed to draw_sphere_mesh_shaded for Saturn's globe.
constexpr int RING_SHADOWED_VARIANT = 1;

// Shaders count as on only when GLSL is available and the shader switch is on; every shader path
// below checks this first.
bool shaders_on() {
    return glsl_available && is_switch_on(SWITCH_ENABLE_SHADER);
}

bool is_target(int index) {
    const kvl_object target = current_target_object();
    return target.kind == OBJECT_PLANET && target.index == index;
}

// Fills the shading values from the camera offset: `dir` is the unit direction to the body, or (0,
// 0, -1) when the offset is zero, so nothing is divided by zero. `light` points from the light
// toward the body, taken from the head light or from the Sun's position relative to the planet.
body_shading shading_of(const kvl_draw_struct& context, int index, const vector3<double>& offset,
                        double ratio) {
    body_shading body;
    const double distance = offset.norm();
    body.dir = distance > 0 ? offset / distance : vector3<double>{0, 0, -1};
    body.ratio = ratio;
    const planet& p = planets[size_t(index)];
    body.mpw = get_rotation_matrix(p.rotation, true).transposed();
    vector3<double> to_light = is_switch_on(SWITCH_HEAD_LIGHT) ? head_light_direction(context)
                                                               : sun_position - planet_object_position(index);
    // A zero light vector is left as it is rather than divided by zero.
    if (const double n = to_light.norm(); n > 0) to_light = to_light / n;
    body.light = -to_light;
    body.flattening = p.flattening;
    body.normal_map = p.normal_map;
    body.planetarium = context.main_mode == MODE_MAIN_PLANETARIUM;
    return body;
}

// The plain globe: the shaded ellipsoid when shaders are on and the surface code draws it, else the
// fixed-function one.
void draw_globe(const kvl_draw_struct& context, const body_shading& body, bool hapke, double polar) {
    // The shaded ellipsoid gets the polar scale and the 180-degree offset as arguments; the
    // fixed-function fallback applies the same turn about z and the same z scale through the GL
    // matrix.
    if (shaders_on() && draw_body_ellipsoid(hapke, body, 1, 1, float(polar), float(TEXTURE_OFFSET_DEG)))
        return;
    draw_textured_ellipsoid(context, TEXTURE_OFFSET_DEG, 1, 1, polar);
}

void draw_generic_globe(const kvl_draw_struct& context, int index, const body_shading& body) {
    const planet& p = planets[size_t(index)];
    // Polar axis relative to the equator: a flattening of 0.1 gives 1 / 1.1 ≈ 0.909.
    const double polar = 1 / (1 + p.flattening);
    // A planet with a valid ring index never takes the topography path. Saturn with shaders uses
    // the mesh shader with white light, a black sky and the texture shifted by 180 / 360 = 0.5.
    // Other ringed bodies use the ringed-planet drawing, and if either call reports false the
    // plain ellipsoid is drawn.
    if (p.ring >= 0 && size_t(p.ring) < ring_list.size()) {
        const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
        const float shift = float(TEXTURE_OFFSET_DEG / 360);
        const bool drawn = index == SATURN && shaders_on()
                               ? draw_sphere_mesh_shaded(RING_SHADOWED_VARIANT, body, shift, white, black, 0)
                               : draw_ringed_planet_body(body, ring_list[size_t(p.ring)], p.texture);
        if (!drawn) draw_textured_ellipsoid(context, TEXTURE_OFFSET_DEG, 1, 1, polar);
        return;
    }
    // Topography is drawn only when the body looks large enough and has tiles; Mercury with
    // shaders sends them through the Hapke program, with its own index as the parameter row.
    if (body.ratio > TOPOGRAPHY_RATIO && p.topography) {
        if (index == MERCURY && shaders_on())
            draw_hapke_topography(context, p.topography, body, MERCURY);
        else
            draw_topography_lod(p.topography, context, 0);
        return;
    }
    // The Hapke flag is set only for Mercury.
    draw_globe(context, body, index == MERCURY, polar);
}

void draw_places(const kvl_draw_struct& context, const planet& p) {
    // The final flag is true only while the LANDING mode is 0.
    if (Places* places = find_places_of_object(p.key))
        draw_places_on_body(places, p.topography, context.render_camera,
                            global_settings.configuration.screen_w, global_settings.configuration.screen_z,
                            context.label_size, get_mode(LANDING) == 0);
}

// Shadows (when asked), places, the surface pointer and the atmosphere shell over the globe.
void draw_planet_decorations(const kvl_draw_struct& context, int index, bool pointer, bool shadows) {
    const planet& p = planets[size_t(index)];
    // Shadows need the caller's permission and either eclipse switch on; the Mars path passes
    // false, so it never draws them here.
    const bool eclipses = is_switch_on(SWITCH_ECLIPSE_DISP) || is_switch_on(SWITCH_ECLIPSE_BORDER);
    if (shadows && eclipses) draw_planet_shadows(context, index, 0);
    if (is_switch_on(SWITCH_PLANET_NAME) && context.sub_mode != SUBMODE_3D_CHART) draw_places(context, p);
    if (pointer) {
        // The pointer is drawn unlit, untextured and blended, and these states stay set for what
        // follows.
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glLineWidth(1);
        const auto [longitude, latitude] = get_lonlat_over_target();
        draw_planet_pointer(context, p.topography, p.radius, longitude, latitude);
    }
    // The atmosphere shell is drawn last, over the shadows, names and pointer.
    if (get_mode(ATMOSPHERE) != 0 && has_atmosphere(index)) draw_atmosphere_shell(index, false);
}

// Draws the ring, if any, in the frame the caller had before the globe's push. Saturn with shaders
// tries the ring shader with white light. When that reports false, or for any other ringed body,
// the ring shadow table is refreshed from the body's shading and the ring is drawn fixed-function.
void draw_ring_after_globe(const kvl_draw_struct& context, int index, const body_shading& body) {
    const planet& p = planets[size_t(index)];
    if (p.ring < 0 || size_t(p.ring) >= ring_list.size()) return;
    particle_ring& ring = ring_list[size_t(p.ring)];
    if (index == SATURN && shaders_on()) {
        glColor3f(1, 1, 1);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const float white[3] = {1, 1, 1};
        if (draw_rings_shader(body, false, white)) return;
    }
    // The shadow table must be current before the fixed-function ring reads it.
    update_ring_shadow_table(ring, context, body);
    const ring_view view = ring_view_of(body, context.main_mode == MODE_MAIN_PLANETARIUM, true);
    draw_ring_fixed_function(ring, context, view);
}

}  // namespace

void set_planet_light(int index) {
    set_light_direction(planet_object_position(index));
}

void apply_planet_orientation(int index) {
    if (index >= 0 && size_t(index) < planets.size())
        apply_object_orientation(planets[size_t(index)].rotation);
}

// The index and reset parameters are unused: the planet comes from `entry.index`, and entries
// outside the table are skipped.
void draw_planet_entry(const kvl_draw_struct& context, int, const kvl_object& entry, bool) {
    const int index = entry.index;
    if (index < 0 || size_t(index) >= planets.size()) return;
    glEnable(GL_LIGHT0);
    const float a = global_settings.lighting.ambient;
    const GLfloat white[4] = {1, 1, 1, 1}, ambient[4] = {a, a, a, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    if (is_switch_on(SWITCH_HEAD_LIGHT))
        set_light_from_camera(context);
    else
        set_planet_light(index);
    // Scale for the unit sphere: the mode's planet radius, times the entry's pull-in factor, times
    // KM_IN_PC_EXACT.
    const double s = get_planet_radius(context.main_mode, index) * entry.pull_in * KM_IN_PC_EXACT;
    glPushMatrix();
    glTranslated(entry.offset.x, entry.offset.y, entry.offset.z);
    apply_planet_orientation(index);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    // Text drawn earlier in the list leaves its own texture environment.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glScaled(s, s, s);
    const double distance = entry.offset.norm();
    // The ratio is the scaled radius over the distance to the centre. For example, 2 over 20 gives
    // 0.1, just under TOPOGRAPHY_RATIO. A zero distance gives 0, so nothing is divided by zero.
    draw_planet_body(context, index, entry.offset, distance > 0 ? s / distance : 0,
                     is_switch_on(SWITCH_PLANET_AXIS));
    glPopMatrix();
    // Leaves lighting and textures off and alpha blending on for the next entry.
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void draw_planet_body(const kvl_draw_struct& context, int index, const vector3<double>& offset, double ratio,
                      bool axis_flag) {
    if (index < 0 || size_t(index) >= planets.size()) return;
    ensure_planet_textures(index);
    const planet& p = planets[size_t(index)];
    const bool chart = context.sub_mode == SUBMODE_3D_CHART;
    // The surface pointer shows only with its switch on, for the current target planet and outside
    // 3-D charts.
    const bool pointer = is_switch_on(SWITCH_SURFACE_POINTER_DISP) && is_target(index) && !chart;
    const double polar = 1 / (1 + p.flattening);
    glDisable(GL_BLEND);
    // The axis is drawn before the globe and reaches 1.3 times the polar half-axis on each side.
    if (axis_flag) draw_planet_axis(polar);
    const body_shading body = shading_of(context, index, offset, ratio);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    // The push keeps the globe's transforms from reaching the ring, which is drawn after the pop.
    glPushMatrix();
    const bool space = context.main_mode == MODE_MAIN_SPACE;
    // In the space view the Earth has its own drawing, and Mars skips the ring-shadowed and Hapke
    // branches and draws no shadows. Every other case, including both bodies in other modes, takes
    // the generic path.
    if (space && index == EARTH_INDEX) {
        draw_earth(context, offset, ratio, pointer);
    } else if (space && index == MARS) {
        glLineWidth(1);
        if (ratio > TOPOGRAPHY_RATIO && p.topography)
            draw_topography_lod(p.topography, context, 0);
        else
            draw_globe(context, body, false, polar);
        draw_planet_decorations(context, index, pointer, false);
        // Normalisation, which the fixed-function ellipsoid enables, is switched off again here
        // and once more after the ring.
        glDisable(GL_NORMALIZE);
    } else {
        draw_generic_globe(context, index, body);
        draw_planet_decorations(context, index, pointer, true);
    }
    glPopMatrix();
    draw_ring_after_globe(context, index, body);
    glDisable(GL_NORMALIZE);
}

void draw_hapke_topography(const kvl_draw_struct& context, TopoSphere* topography, const body_shading& body,
                           int hapke_row) {
    // The patches come as fixed-function vertices with their own normals and texture coordinates,
    // placed by the GL matrices: the surface program reads them as they are. Without it, or without
    // the row's parameters, the patches are drawn with fixed-function lighting.
    const bool shaded = set_patch_uniforms(hapke_row, body.dir, body.ratio, body.mpw, body.light, true);
    draw_topography_lod(topography, context, 0);
    // The program is released only when set_patch_uniforms made it current.
    if (shaded) glUseProgram(0);
}

void draw_planet_axis(double length) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(1.5f);
    // The colour comes from the label colour of key "AxisPlanet". The line runs along the body's z
    // axis from +1.3·length to −1.3·length, with lighting and texturing left off.
    const RGBAf c = label_color_of_key("AxisPlanet");
    glColor4f(c.r, c.g, c.b, c.a);
    glBegin(GL_LINES);
    glVertex3d(0, 0, 1.3 * length);
    glVertex3d(0, 0, -1.3 * length);
    glEnd();
}

void draw_lit_textured_sphere(bool inside) {
    double m[16];
    // Angular radius of the sphere from the current model-view: d2 is the squared distance of its
    // centre (the translation column) and r2 the squared length of the first column, its squared
    // scale. With radius 1 at distance 2, e = asin(0.5) ≈ 0.524 rad; from inside or on the sphere,
    // e is NaN.
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double d2 = m[12] * m[12] + m[13] * m[13] + m[14] * m[14];
    const double r2 = m[0] * m[0] + m[1] * m[1] + m[2] * m[2];
    const double e = d2 > r2 ? std::asin(std::sqrt(r2 / d2)) : NAN;
    draw_sphere_fixed_step(lit_sphere_step(e), true, inside);
}

void draw_textured_ellipsoid(const kvl_draw_struct& context, double angle, double sx, double sy, double sz) {
    glEnable(GL_DEPTH_TEST);
    // Normalisation is needed because the scale changes the lengths of the lit normals. It and the
    // other states stay enabled afterwards.
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    // A zero angle skips the rotation. The sphere is scaled first and turned after, since the
    // matrix applied last acts first on the vertices.
    if (angle != 0) glRotated(angle, 0, 0, 1);
    glScaled(sx, sy, sz);
    draw_textured_sphere(context, false);
    glPopMatrix();
}

void draw_lit_ellipsoid(double a, double b, double c) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Culling is off while the sphere is drawn and is switched on again afterwards, whatever it
    // was before.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    glScaled(a, b, c);
    draw_lit_textured_sphere(false);
    glPopMatrix();
    glEnable(GL_CULL_FACE);
}

// The drawing half of the eclipse shadows: each pair of a planet's or satellite's eclipse list set up
// from the bodies' tables, its shading multiplied into the body and its outlines.
#include "surface/eclipse_shadows.h"

#include <GL/glew.h>

#include <cmath>
#include <mutex>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/kvl_object.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/navigation.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/body_radii.h"
#include "solar/planetarium_geometry.h"
#include "solar/sun_drawing.h"

namespace {

// The Sun's radius of 696000 km in parsecs, used whenever the zoomed Sun radius does not apply.
constexpr double SUN_RADIUS_PC = 696000 * KM_IN_PC_EXACT;

bool planetarium_view(const kvl_draw_struct& context) {
    return context.main_mode == MODE_MAIN_PLANETARIUM;
}

// Where a point of the target goes: the body frame of the space view's model-view, or the sky sphere.
struct shadow_placement {
    const kvl_draw_struct& context;
    const body_shadow_args& a;
    bool planetarium;
    double u;  // shown over geometric radius
    vector3<double> velocity;

    // In the space view the point goes into the body frame, where the body has radius 1, so a
    // scale of 1.001 sets an outline just above the surface. In the planetarium view scale is
    // unused: the point is spread about T by u, so with u = 2 a point R from the centre lands 2R
    // out, then turned into a direction from the camera, aberrated when asked and set on the sky
    // sphere at sky_distance.
    vector3<double> vertex(const vector3<double>& P, double scale, bool aberration) const {
        if (!planetarium) return a.body_matrix * ((P - a.T) * (scale / a.R));
        vector3<double> d = (a.T + (P - a.T) * u - context.camera.position).normalized();
        if (aberration) d = apply_aberration(d, velocity).normalized();
        return d * a.sky_distance;
    }
};

vector3<double> aberration_velocity(const kvl_draw_struct& context) {
    // Zero unless the planetarium view is on, the aberration switch is set and the object at
    // target_index is a planet; then that planet's velocity feeds apply_aberration.
    if (!planetarium_view(context) || !is_switch_on(SWITCH_CALC_ABERRATION)) return {};
    const kvl_object observer = scene_object(context.target_index);
    if (observer.kind != OBJECT_PLANET) return {};
    return planet_velocity(observer.index);
}

void draw_shading_triangles(const shadow_placement& place, int n) {
    const std::vector<int32_t>& tri = get_shadow_triangles();
    const std::vector<shadow_sample>& buffer = shadow_samples();
    const bool aberration = place.planetarium && is_switch_on(SWITCH_CALC_ABERRATION);
    glEnable(GL_BLEND);
    // With a source factor of zero and a destination factor of the source colour, the framebuffer
    // is multiplied by each vertex colour, so the body only darkens.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    const float* c = place.a.color;
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < n; ++t)
        for (int k = 2; k >= 0; --k) {
            const shadow_sample& s = buffer[size_t(tri[size_t(3 * t + k)])];
            // Shade 0 gives white and leaves the body unchanged, while shade 1 gives the entry's
            // colour: with c = (0.2, 0, 0) and shade 0.5 the colour is (0.6, 0.5, 0.5).
            glColor3f(1 - (1 - c[0]) * s.shade, 1 - (1 - c[1]) * s.shade, 1 - (1 - c[2]) * s.shade);
            const vector3<double> v = place.vertex(s.point, 1, aberration);
            glVertex3d(v.x, v.y, v.z);
        }
    glEnd();
}

void draw_outline(const shadow_placement& place, const shadow_outline& o, const vector3<double>& eye) {
    glBegin(GL_LINES);
    // A dashed outline draws only the segments that start at every other sample.
    const int step = o.dashed ? 2 : 1;
    for (int i = 0; i < o.samples; i += step) {
        const double d0 = o.distances[size_t(i)], d1 = o.distances[size_t(i + 1)];
        // A distance of 0 marks a ray that missed the target, and the negated test also drops NaN.
        if (!(d0 > 0) || !(d1 > 0)) continue;
        const vector3<double> p0 = o.apex + o.directions[size_t(i)] * d0;
        const vector3<double> p1 = o.apex + o.directions[size_t(i + 1)] * d1;
        // A segment is kept only when both ends face the eye: the vector from the eye to the point
        // must run against the outward direction from the centre.
        if (dot(p0 - eye, p0 - place.a.T) >= 0 || dot(p1 - eye, p1 - place.a.T) >= 0) continue;
        const vector3<double> v0 = place.vertex(p0, 1.001, false), v1 = place.vertex(p1, 1.001, false);
        glVertex3d(v0.x, v0.y, v0.z);
        glVertex3d(v1.x, v1.y, v1.z);
    }
    glEnd();
}

void draw_outlines(const shadow_placement& place, const shadow_cones& cones, const vector3<double>& eye) {
    const body_shadow_args& a = place.a;
    // Static, so its two 1001-entry arrays are not built on the stack on each call; the umbra and
    // the penumbra reuse it in turn.
    static shadow_outline outline;
    const int k = outline_samples(a.R, a.Ro);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glColor3f(1, 0.5f, 0);
    glLineWidth(1.5f);
    // The umbra outline is drawn only when the occulter has an umbra; the penumbra outline always
    // follows.
    if (calc_umbra_outline(cones, a.T, a.R, a.pole, a.flattening, k, outline))
        draw_outline(place, outline, eye);
    calc_penumbra_outline(cones, a.T, a.R, a.pole, a.flattening, k, outline);
    draw_outline(place, outline, eye);
    // The shadow centre: the axis from the penumbra apex is stretched like the target and solved
    // against the sphere of radius R, and the nearer root is the axis's first hit on the surface,
    // marked by a red point.
    const vector3<double> s =
        cones.axis + a.pole * (dot(a.pole, cones.axis) * a.flattening / (1 - a.flattening));
    const vector3<double> w = cones.penumbra_apex - a.T;
    const vector3<double> ws = w + a.pole * (dot(a.pole, w) * a.flattening / (1 - a.flattening));
    const double qa = s.norm2(), qb = 2 * dot(ws, s), qc = ws.norm2() - a.R * a.R,
                 disc = qb * qb - 4 * qa * qc;
    // No point is drawn when the axis misses the target or the quadratic degenerates.
    if (disc < 0 || !(qa > 0)) return;
    const vector3<double> centre = cones.penumbra_apex + cones.axis * ((-qb - std::sqrt(disc)) / (2 * qa));
    const vector3<double> v = place.vertex(centre, 1.001, false);
    glPointSize(3);
    glColor3f(1, 0, 0);
    glBegin(GL_POINTS);
    glVertex3d(v.x, v.y, v.z);
    glEnd();
}

double minimum_angle(const kvl_draw_struct& context) {
    // The smallest angular radius worth drawing is one pixel; in the planetarium view it is
    // divided by the sky's magnification, so at 4x a body a quarter pixel across still counts.
    if (!planetarium_view(context)) return context.pixel_size;
    const double m = sky_magnification(planetarium_sky_radius);
    return m > 0 ? context.pixel_size / m : context.pixel_size;
}

}  // namespace

void draw_body_shadow(const kvl_draw_struct& context, const body_shadow_args& a) {
    const vector3<double> eye = context.eye_position;
    const double d = (eye - a.T_shown).norm();
    // Returns at once when the eye is inside the shown radius, when the angular radius
    // asin(R_shown / d) is below min_angle, or when R is not positive; the negated comparisons
    // also reject NaN.
    if (!(a.R_shown < d) || std::asin(a.R_shown / d) < a.min_angle || !(a.R > 0)) return;
    const shadow_cones cones = calc_shadow_cones(a.T, a.R, a.O, a.Ro, a.S, a.Rs);
    if (!cones.valid) return;
    // u is the shown radius over the geometric one, and the cones themselves use only the
    // geometric values.
    const shadow_placement place{context, a, planetarium_view(context), a.R_shown / a.R,
                                 aberration_velocity(context)};
    // All GL state and the matrix are saved and restored, so the blending, culling and line
    // settings below do not reach later drawing.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    glUseProgram(0);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (a.shading) {
        // The lock spans both the mesh build and its drawing, because the samples and triangles
        // are module-wide and shared with the glint.
        const std::lock_guard lock(eclipse_lock());
        // The eye is moved by eye_offset, which is zero except for the Moon's list, before the
        // sampling's facing tests.
        const int n =
            calc_body_shadow_mesh(a.T, a.R, a.pole, a.flattening, a.O, a.Ro, a.S, a.Rs, eye - a.eye_offset,
                                  a.rings, a.per_ring, shadow_samples(), place.planetarium);
        if (n > 0) draw_shading_triangles(place, n);
    }
    if (a.outlines) draw_outlines(place, cones, eye);
    glPopMatrix();
    glPopAttrib();
}

void get_occulter_position(const eclipse_obj_info& entry, const kvl_draw_struct& context,
                           vector3<double>& position, double& radius) {
    // An unknown kind or an index out of range leaves the position at zero and the radius at 0.
    position = {};
    radius = 0;
    if (entry.kind == OBJECT_PLANET && entry.index >= 0 && size_t(entry.index) < planets.size()) {
        position = planet_object_position(entry.index);
        radius = get_eclipse_body_radius(context.main_mode, entry.index) * KM_IN_PC_EXACT;
    } else if (entry.kind == OBJECT_SATELLITE && satellites.contains(entry.index)) {
        position = get_satellite_position_for_eclipse(entry.index);
        radius = get_satellite_radii_eclipse(context.main_mode, entry.index).x * KM_IN_PC_EXACT;
    }
}

namespace {

double sun_radius_for(const kvl_draw_struct& context) {
    // The mode's zoomed Sun radius applies only in the space view with the apply-zoom switch on;
    // otherwise the true radius is used.
    if (!planetarium_view(context) && is_switch_on(SWITCH_ECLIPSE_APPLY_ZOOM))
        return get_sun_radius(context.main_mode);
    return SUN_RADIUS_PC;
}

// The parts every pair of one target shares; the occulter and its colour follow per entry.
void draw_list_shadows(const kvl_draw_struct& context, const std::vector<eclipse_obj_info>& list,
                       body_shadow_args& a, bool moon) {
    // The Sun, the size limit and the display switches are set once per list; each entry then
    // overwrites only O, Ro, eye_offset and the colour before drawing.
    a.S = sun_position;
    a.Rs = sun_radius_for(context);
    a.min_angle = minimum_angle(context);
    a.shading = is_switch_on(SWITCH_ECLIPSE_DISP);
    a.outlines = is_switch_on(SWITCH_ECLIPSE_BORDER);
    for (const eclipse_obj_info& entry : list) {
        get_occulter_position(entry, context, a.O, a.Ro);
        // For the Moon the eye is shifted by MOON_MASS_FRACTION of the target-to-occulter vector.
        a.eye_offset = moon ? (a.O - a.T) * MOON_MASS_FRACTION : vector3<double>{};
        // Only the red, green and blue of the entry's colour are used; alpha is dropped.
        for (int k = 0; k < 3; ++k) a.color[k] = entry.color[k];
        draw_body_shadow(context, a);
    }
}

}  // namespace

void draw_planet_shadows(const kvl_draw_struct& context, int planet, double sky_distance) {
    if (planet < 0 || size_t(planet) >= planets.size()) return;
    const struct planet& p = planets[size_t(planet)];
    if (p.eclipse_objects.empty()) return;
    body_shadow_args a;
    a.T = a.T_shown = planet_object_position(planet);
    // With the apply-zoom switch on, the shadow falls on the zoomed radius, otherwise on the
    // catalogue radius, while R_shown is always the drawn one.
    const double radius =
        is_switch_on(SWITCH_ECLIPSE_APPLY_ZOOM) ? get_planet_radius(context.main_mode, planet) : p.radius;
    a.R = radius * KM_IN_PC_EXACT;
    a.R_shown = get_planet_radius(context.main_mode, planet) * KM_IN_PC_EXACT;
    a.body_matrix = get_rotation_matrix(p.rotation, true);
    // The third row of the world-to-body matrix is the body's pole in world coordinates.
    a.pole = a.body_matrix.row(2);
    a.flattening = p.flattening;
    a.sky_distance = sky_distance;
    draw_list_shadows(context, p.eclipse_objects, a, false);
}

void draw_satellite_shadows(const kvl_draw_struct& context, int satellite, double sky_distance) {
    if (!satellites.contains(satellite)) return;
    const struct satellite& s = satellites[satellite];
    if (s.eclipse_objects.empty()) return;
    const bool moon = is_moon_satellite(satellite);
    const bool planetarium = planetarium_view(context);
    body_shadow_args a;
    // Satellites keep a flattening of 0, so they are treated as spheres of their first eclipse
    // radius.
    a.R = get_satellite_radii_eclipse(context.main_mode, satellite).x * KM_IN_PC_EXACT;
    // Only the Moon's shown radius takes the current zoom factor; other satellites are shown at
    // their first radius.
    const double zoom = moon ? current_zoom_factor(planetarium ? 4 : 0) : 1;
    a.R_shown = s.radii[0] * zoom * KM_IN_PC_EXACT;
    if (!planetarium) {
        // In the space view the Moon's shadow geometry uses its eclipse position unless zoom is
        // applied, while it is still drawn at its current position.
        a.T = moon && !is_switch_on(SWITCH_ECLIPSE_APPLY_ZOOM) ? get_satellite_position_for_eclipse(satellite)
                                                               : s.current_position;
        a.T_shown = s.current_position;
    } else {
        // In the planetarium view both positions are the apparent one when aberration is on, else
        // the current one.
        a.T = a.T_shown =
            is_switch_on(SWITCH_CALC_ABERRATION)
                ? satellite_apparent_position(satellite, context.julian_date, context.camera.position)
                : s.current_position;
    }
    a.body_matrix = get_rotation_matrix(s.rotation, true);
    a.pole = a.body_matrix.row(2);
    a.sky_distance = sky_distance;
    draw_list_shadows(context, s.eclipse_objects, a, moon);
}

void draw_moon_body_shadows(const kvl_draw_struct& context, int moon, double radius) {
    // The given radius of the Moon's sky disc serves as the sky distance.
    draw_satellite_shadows(context, moon, radius);
}

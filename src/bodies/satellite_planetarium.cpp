/*
 * Draws the satellites on the planetarium sky sphere. draw_satellite_planetarium finds the
 * satellite's direction and distance from the camera, places it at `radius` along that direction
 * and turns its radius into an angle. satellite_point_look then picks nothing, an additive grey
 * point, or a lit textured sphere whose size on the sky sphere matches that angle. The sky's own
 * colour is added over the sphere, and the eclipse shadows and place names follow. A satellite the
 * observer stands on is never drawn. Each additive draw restores standard alpha blending
 * afterwards.
 */
#include "bodies/satellite_planetarium.h"

#include <GL/glew.h>

#include <algorithm>

#include "bodies/places_from_ground.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/gl_matrices.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/sphere_drawing.h"
#include "scene/navigation.h"
#include "scene/zoom_magnification.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/lighting.h"
#include "solar/planetarium_geometry.h"
#include "solar/solar_textures.h"
#include "surface/eclipse_shadows.h"

namespace {

// True when the scene's target object is this satellite, the body the observer stands on.
bool stands_on(const kvl_draw_struct& draw, int satellite) {
    const kvl_object body = scene_object(draw.target_index);
    return body.kind == OBJECT_SATELLITE && body.index == satellite;
}

// The equatorial radius in km times the current zoom factor, from slot 0 in the space view and
// slot 3 otherwise.
double satellite_radius_km(const kvl_draw_struct& draw, int satellite) {
    return satellites[satellite].radii[0] * current_zoom_factor(draw.main_mode == MODE_MAIN_SPACE ? 0 : 3);
}

// A point of light: added to what lies behind it, so that it never darkens the sky or a planet's glow.
void draw_point(const vector3<double>& p, float grey) {
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // Additive blending, with depth writes off so the point hides nothing drawn after it. Both
    // settings are restored, and blending ends disabled.
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glPointSize(1.5f);
    glColor3f(grey, grey, grey);
    glBegin(GL_POINTS);
    glVertex3d(p.x, p.y, p.z);
    glEnd();
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
}

// The sky's light scattered in front of the disc, added over it.
void add_sky_over_sphere(const kvl_draw_struct& draw, const float sky[3]) {
    // Written as a negated test, so an all-zero or NaN sky adds nothing and returns early.
    if (!(sky[0] > 0 || sky[1] > 0 || sky[2] > 0)) return;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3fv(sky);
    // With culling on, only the facing half adds the sky colour. The back half would otherwise add
    // it a second time.
    glEnable(GL_CULL_FACE);
    draw_textured_sphere(draw, false);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// With f = 3 pixels: v below 0.03 is not drawn. v = 0.15 is a point of grey min(1, 0.15 / 0.3) =
// 0.5, and from v = 0.3 up to 3 the grey is 1. At 3 or more it is a sphere. A NaN v fails the
// first test and is not drawn.
satellite_look satellite_point_look(double v, double f) {
    if (!(v >= 0.01 * f)) return {};
    if (v < f) return {true, true, float(std::min(1.0, v / (0.1 * f)))};
    return {true, false, 1};
}

vector3<double> satellite_sky_position(const kvl_draw_struct& draw, int satellite) {
    return is_switch_on(SWITCH_CALC_ABERRATION)
               ? satellite_apparent_position(satellite, draw.julian_date, draw.camera.position)
               : satellites[satellite].current_position;
}

double satellite_sky_size(double angle) {
    return angle * sky_magnification(planetarium_sky_radius);
}

void draw_satellite_planetarium(const kvl_draw_struct& draw, int satellite, double radius,
                                const float sky[3]) {
    // The satellite the observer stands on, or one missing from the table, draws nothing.
    if (!satellites.contains(satellite) || stands_on(draw, satellite)) return;
    const vector3<double> position = satellite_sky_position(draw, satellite);
    double d = 0;
    const vector3<double> u = sky_direction(draw, position, d);
    const vector3<double> p = u * radius;
    // Skipped when hidden behind the sky sphere, or when the distance is zero or not a number.
    if (hidden_by_sky_sphere(draw, p) || !(d > 0)) return;
    // The radius in pc over the distance in pc: the small angle, in radians, that the radius
    // subtends.
    const double r = satellite_radius_km(draw, satellite) * KM_IN_PC_EXACT / d;
    const satellite_look look = satellite_point_look(satellite_sky_size(r), 3.0 * draw.pixel_size);
    if (!look.drawn) return;
    // Points stop here, with no sphere, shadows or names.
    if (look.point) return draw_point(p, look.grey);
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    set_light_direction(position);
    apply_object_orientation(satellites[satellite].rotation);
    glRotated(180, 0, 0, 1);
    // The angle times the sky sphere's radius gives the sphere's radius on the sky sphere.
    glScaled(r * radius, r * radius, r * radius);
    draw_satellite_sphere(draw, satellite);
    add_sky_over_sphere(draw, sky);
    glPopMatrix();
    // The shadows lie on the sky sphere, in the sky's frame.
    if (any_switch_on({SWITCH_ECLIPSE_DISP, SWITCH_ECLIPSE_BORDER}))
        draw_satellite_shadows(draw, satellite, radius);
    const auto& body = satellites[satellite];
    // Places are placed in the body's frame, so the world-to-body rotation is passed, or the
    // identity when there is no rotation model.
    const matrix3<double> world_to_body =
        body.rotation >= 0 ? get_rotation_matrix(body.rotation, true) : matrix3<double>::identity();
    draw_places_seen_from_ground(draw, SWITCH_SATELLITE_NAME, body.key, body.topography, p, world_to_body,
                                 r * radius);
}

// Lighting and normalisation go on because the frame is scaled. Blending is off so the disc is
// opaque. Lighting ends off and blending ends on, as the callers' later draws expect.
void draw_satellite_sphere(const kvl_draw_struct& draw, int satellite) {
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glDisable(GL_BLEND);
    glColor3f(1, 1, 1);
    ensure_satellite_textures(satellite);
    bind_sphere_texture(satellites[satellite].texture);
    draw_textured_sphere(draw, false);
    glDisable(GL_NORMALIZE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
}

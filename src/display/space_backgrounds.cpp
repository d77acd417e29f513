/*
 * Draws the CMB sphere and the galactic-centre sphere as textured background spheres in galactic
 * axes, each faded by distance. draw_cmb_half is called twice, once per culled side, around the
 * point clouds.
 */
#include "display/space_backgrounds.h"

#include <GL/glew.h>

#include "core/constants.h"
#include "core/galactic_center_position.h"
#include "deepsky/galactic_center.h"
#include "deepsky/milkyway_sky.h"
#include "formats/settings.h"
#include "scene/background_sphere.h"

namespace {

constexpr double GC_FADE_START = 2000, GC_FADE_LENGTH = 1000;
constexpr int CMB_STEP_DEG = 5;
constexpr int GC_STEP_DEG = 10;

}  // namespace

float cmb_opacity(double observer_distance) {
    const auto& c = global_settings.cmb;
    double a = c.brightness;
    const double r1 = double(c.fade_r1) * CMB_RADIUS, r2 = double(c.fade_r2) * CMB_RADIUS;
    // Brightness rises linearly from 0 at r1 to full at r2. With r1 = 0.1 and r2 = 0.2 radii, an
    // observer at 0.15 gets half, and values below r1 clamp to 0.
    if (observer_distance < r2) a *= (observer_distance - r1) / (r2 - r1);
    return a > 0 ? float(a) : 0.0f;
}

float galactic_center_background_opacity(double distance) {
    // NaN also counts as near. For example, 2500 gives 1 - 500/1000 = 0.5.
    if (!(distance > GC_FADE_START)) return 1;
    const double a = 1 - (distance - GC_FADE_START) / GC_FADE_LENGTH;
    return a > 0 ? float(a) : 0.0f;
}

void draw_cmb_half(const kvl_draw_struct& draw, bool first) {
    const unsigned texture = cmb_texture();
    float a = cmb_opacity(draw.observer_camera.position.norm());
    // The second half is drawn at half the opacity.
    if (!first) a /= 2;
    if (a <= 0 || texture == 0) return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glBindTexture(GL_TEXTURE_2D, texture);
    // With culling on, the two windings keep opposite sides of the sphere.
    glEnable(GL_CULL_FACE);
    glFrontFace(first ? GL_CW : GL_CCW);
    glColor4f(1, 1, 1, a);
    glPushMatrix();
    const vector3<double>& e = draw.eye_position;
    // Centres the sphere on the world origin, since the eye sits at the origin of the loaded
    // matrix.
    glTranslated(-e.x, -e.y, -e.z);
    mult_galactic_matrix();
    glScaled(CMB_RADIUS, CMB_RADIUS, CMB_RADIUS);
    glRotated(180, 0, 0, 1);
    draw_background_sphere(CMB_STEP_DEG);
    glPopMatrix();
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

void draw_galactic_center_background(const kvl_draw_struct& draw) {
    const unsigned texture = galactic_center_background_texture();
    const vector3<double> centre = galactic_center_position();
    const float a = galactic_center_background_opacity((draw.eye_position - centre).norm());
    if (a <= 0 || texture == 0 || !(draw.world_to_gl > 0)) return;
    // Half the far plane in GL units, divided by world_to_gl, so that after the world scale the
    // sphere lies at half the far distance.
    const double b = double(global_settings.configuration.far_z) * 0.5 / draw.world_to_gl;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    // The blend is additive; the standard blend is restored at the end.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_DEPTH_TEST);
    glColor4f(1, 1, 1, 0.7f * a);
    glPushMatrix();
    mult_galactic_matrix();
    glScaled(b, b, b);
    glRotated(180, 0, 0, 1);
    glFrontFace(GL_CW);
    draw_background_sphere(GC_STEP_DEG);
    glPopMatrix();
    glFrontFace(GL_CCW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

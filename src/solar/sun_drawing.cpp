/*
 * Draws the Sun's draw-list entry at its camera-relative offset. When the switch is on and the Sun
 * is near enough, an additive glare fan comes first. The Sun itself is then a single point when
 * its angular size is tiny, or a textured sphere lit head-on otherwise. sun_alpha fades the whole
 * entry with the view scale, and sun_glare_alpha fades the glare with distance. The glare and
 * sphere routines put back the blend, depth-mask and light settings they change.
 */
#include "solar/sun_drawing.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/constants.h"
#include "deepsky/blackbody.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/label.h"
#include "gfx/sphere_drawing.h"
#include "gfx/srgb_tables.h"
#include "scene/zoom_magnification.h"
#include "script/switches.h"
#include "solar/lighting.h"
#include "solar/solar_textures.h"

namespace {

constexpr double SUN_RADIUS_KM = 696000;
constexpr float FADE_START_SCALE = 30000;
constexpr float FADE_END_SCALE = 500000;
constexpr double GLARE_REFERENCE_PC = 400;
constexpr double GLARE_MIN_ALPHA = 0.02;
constexpr double GLARE_MIN_ANGLE = 0.01;
constexpr double POINT_RATIO = 0.002;
constexpr float POINT_ANGLE = 0.005f;
constexpr int GLARE_RIM_STEP_DEG = 20;

void draw_sun_point(const kvl_draw_struct& draw, const std::array<float, 3>& color, float alpha) {
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // The point size is POINT_ANGLE over the pixel size; with no pixel size it is 1.
    glPointSize(draw.pixel_size > 0 ? POINT_ANGLE / draw.pixel_size : 1);
    glColor4f(color[0], color[1], color[2], alpha);
    glBegin(GL_POINTS);
    glVertex3f(0, 0, 0);
    glEnd();
}

}  // namespace

double get_sun_radius(int main_mode) {
    // The space view uses ZOOM row 1, and every other main mode uses row 4.
    const float zoom = current_zoom_factor(main_mode == MODE_MAIN_SPACE ? 1 : 4);
    return SUN_RADIUS_KM * KM_IN_PC_EXACT * zoom;
}

double get_sun_glare_radius(int main_mode) {
    return get_sun_radius(main_mode) * global_settings.sun.glare_size;
}

std::array<float, 3> calc_sun_color() {
    const vector3<float> rgb = xyz_to_linear_srgb(blackbody_xyz(SUN_TEMPERATURE));
    float c[3] = {rgb.x, rgb.y, rgb.z};
    color_linear_to_srgb(c);
    return {c[0], c[1], c[2]};
}

const std::array<float, 3>& sun_color() {
    static const std::array<float, 3> color = calc_sun_color();
    return color;
}

float sun_alpha(float view_scale) {
    if (view_scale < FADE_START_SCALE) return 1;
    // Example: view_scale 250000 gives 0.5, and from 500000 on the result is 0.
    return std::max(0.0f, 1 - view_scale / FADE_END_SCALE);
}

float sun_glare_alpha(double distance) {
    // A zero, negative or NaN distance counts as near and gives full glare.
    if (!(distance > 0)) return 1;
    const double a = GLARE_REFERENCE_PC / distance;
    // Example: 1000 pc gives 0.4, 100 pc is capped at 1, and 40000 pc gives 0.01, which is not
    // drawn.
    return a > GLARE_MIN_ALPHA ? float(std::min(1.0, a)) : 0.0f;
}

void draw_sun_entry(const kvl_draw_struct& draw, int, const kvl_object& entry, bool) {
    const float alpha = sun_alpha(float(draw.view_scale));
    if (alpha <= 0) return;
    const double radius = get_sun_radius(draw.main_mode) * entry.pull_in;
    const vector3<double>& p = entry.offset;
    const double d = p.norm();
    if (!(d > 0)) return;
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    glTranslated(p.x, p.y, p.z);
    if (is_switch_on(SWITCH_SUN_GLARE)) {
        if (const float a = sun_glare_alpha(d); a > 0) {
            // The glare spans at least 1% of the distance, so it stays visible when the sphere is
            // tiny.
            const double size = std::max(radius * global_settings.sun.glare_size, GLARE_MIN_ANGLE * d);
            draw_sun_glare(draw.render_camera, size, a);
        }
    }
    // Below a radius-to-distance ratio of 0.002 a point in the Sun's colour is drawn instead of
    // the sphere; for example, radius 0.001 at distance 1 draws the point.
    if (radius / d < POINT_RATIO)
        draw_sun_point(draw, sun_color(), alpha);
    else
        draw_sun_sphere(draw, radius, {1, 1, 1});
    glPopMatrix();
}

void draw_sun_sphere(const kvl_draw_struct& draw, double radius, const std::array<float, 3>& color) {
    const GLfloat material[4] = {color[0], color[1], color[2], 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material);
    glEnable(GL_NORMALIZE);
    glEnable(GL_LIGHTING);
    // LIGHT1 replaces LIGHT0 for the Sun alone, and the two are swapped back at the end.
    glDisable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glColor4f(1, 1, 1, 1);
    ensure_sun_texture();
    glBindTexture(GL_TEXTURE_2D, sun_texture);
    if (sun_texture)
        glEnable(GL_TEXTURE_2D);
    else
        glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glPushMatrix();
    // The light is set inside the frame that toward_eye_pos builds, so (0, 0, 1) with w = 0 is a
    // directional light fixed in that frame. The frame is popped before the sphere is scaled.
    toward_eye_pos(draw.render_camera);
    const GLfloat head_on[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT1, GL_POSITION, head_on);
    glPopMatrix();
    glPushMatrix();
    glScaled(radius, radius, radius);
    draw_textured_sphere(draw, false);
    glPopMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHT0);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_NORMALIZE);
}

void draw_sun_glare(const camera_pose& camera, double size, float alpha) {
    const RGBAf c = label_color_of_key("SunGlare");
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Additive blending with depth writes off lets the glare brighten what lies behind it without
    // hiding objects drawn later.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDepthMask(GL_FALSE);
    glPushMatrix();
    glScaled(size, size, size);
    toward_eye_pos2(camera);
    glBegin(GL_TRIANGLE_FAN);
    // The centre carries the glare colour at 0.7 of its alpha times the fade, and the rim vertices
    // are transparent, so the fan fades outward.
    glColor4f(c.r, c.g, c.b, c.a * 0.7f * alpha);
    glVertex3f(0, 0, 0);
    glColor4f(c.r, c.g, c.b, 0);
    // Steps of 20 degrees from 0 to 360 inclusive give 19 rim vertices; the last repeats the first
    // and closes the fan.
    for (int t = 0; t <= 360; t += GLARE_RIM_STEP_DEG) {
        const double a = t * std::numbers::pi / 180;
        glVertex3f(float(std::cos(a)), float(std::sin(a)), 0);
    }
    glEnd();
    glPopMatrix();
    // Restores the depth mask and blend function that draw_sun_entry set.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

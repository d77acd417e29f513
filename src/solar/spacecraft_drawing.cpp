/*
 * Draws spacecraft in the space view: each model is lit and turned so that its z axis points away
 * from the Earth, and each selected spacecraft gets a line strip of its tabulated path up to the
 * view's time. draw_spacecraft builds the orientation and the scene scale, then
 * draw_spacecraft_model applies the model's own scale and offset. The light direction is carried
 * into model axes through the transposed orientation. draw_spacecraft_trajectories fades each path
 * by the spacecraft's apparent size before the strip builder samples core's trajectory segments.
 */
#include "solar/spacecraft_drawing.h"

#include <GL/glew.h>

#include <cmath>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/model_drawing.h"
#include "gfx/model_mesh.h"
#include "gfx/shader_programs.h"
#include "script/selection.h"
#include "script/switches.h"
#include "solar/lighting.h"
#include "solar/spacecraft.h"

namespace {

constexpr int EARTH = 2;
constexpr double MODEL_SCALE = 3;
constexpr double FULL_SIZE_ANGLE = 0.12217304763960307;  // 7 degrees
constexpr float MIN_TRAJECTORY_FADE = 0.01f;
constexpr int SAMPLES_PER_SEGMENT = 10;

vector3<double> origin_of(int origin) {
    if (origin == ORIGIN_SUN) return sun_position;
    if (origin == ORIGIN_EARTH) return planet_object_position(EARTH);
    return {};
}

// OpenGL reads the array column by column, so the first four values are column 0 of m; the matrix
// is multiplied as it is, and its columns become the model's x, y and z axes.
void load_orientation(const matrix3<double>& m) {
    const double gl[16] = {m(0, 0), m(1, 0), m(2, 0), 0, m(0, 1), m(1, 1), m(2, 1), 0,
                           m(0, 2), m(1, 2), m(2, 2), 0, 0,       0,       0,       1};
    glMultMatrixd(gl);
}

void vertex(const vector3<double>& p) {
    glVertex3d(p.x, p.y, p.z);
}

// The strip: ten samples per segment up to jd, then the spacecraft where it is now.
void draw_trajectory_strip(const spacecraft& craft, const vector3<double>& origin, const vector3<double>& eye,
                           double jd) {
    glBegin(GL_LINE_STRIP);
    for (const trajectory_segment& s : craft.trajectory.segments) {
        // Segments run in time order, so the first segment that starts after jd ends the sampling.
        if (s.t[0] > jd) break;
        for (int j = 0; j < SAMPLES_PER_SEGMENT; ++j) {
            const double t = s.t[0] + j * (s.t[3] - s.t[0]) / SAMPLES_PER_SEGMENT;
            // Example: a segment from 0 to 10 with jd 4.5 gives samples at 0 to 4, and the closing
            // vertex then lands at 4.5.
            if (t > jd) break;
            vertex(interp_trajectory_segment(s, t) + origin - eye);
        }
    }
    vertex(origin + interp_trajectory_point(craft.trajectory, jd) - eye);
    glEnd();
}

}  // namespace

matrix3<double> spacecraft_orientation(const vector3<double>& position, const vector3<double>& earth) {
    const vector3<double> away = position - earth;
    const double length = away.norm();
    // A zero, vanishingly small, NaN or infinite distance gives no usable direction, so the
    // identity is returned.
    if (!(length > 1e-300) || !std::isfinite(length)) return matrix3<double>::identity();
    const vector3<double> z = away / length;
    // Example: away = (1, 0, 0) gives z = (1, 0, 0), x = (0, 1, 0) and y = (0, 0, 1).
    vector3<double> x = cross(vector3<double>{0, 0, 1}, z);
    // When z lies along the pole the cross product vanishes; (0, 1, 0) × (0, 0, 1) then gives x =
    // (1, 0, 0).
    if (!(x.norm() > 1e-9)) x = cross(vector3<double>{0, 1, 0}, z);
    x = x.normalized();
    const vector3<double> y = cross(z, x);
    return matrix3<double>::from_rows({x.x, y.x, z.x}, {x.y, y.y, z.y}, {x.z, y.z, z.z});
}

void draw_spacecraft(const kvl_draw_struct& draw, int, const kvl_object& entry, bool) {
    const int k = entry.index;
    if (!spacecraft_list.contains(k)) return;
    const vector3<double> pos = get_spacecraft_position(k, draw.julian_date);
    const bool head_light = is_switch_on(SWITCH_HEAD_LIGHT);
    if (head_light)
        set_light_from_camera(draw);
    else
        set_light_direction(pos);
    const matrix3<double> m = spacecraft_orientation(pos, planet_object_position(EARTH));
    // Every attribute is pushed because lighting, depth, blend and the light model are changed
    // below and must not carry over into later draw-list entries.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushMatrix();
    glTranslated(entry.offset.x, entry.offset.y, entry.offset.z);
    load_orientation(m);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    const double scale = KM_IN_PC_EXACT * entry.pull_in;
    glScaled(scale, scale, scale);
    vector3<double> l = head_light ? head_light_direction(draw) : sun_position - pos;
    if (l.norm() > 0) l = l.normalized();
    // The columns of m are the model axes in scene space, so its transpose turns the scene light
    // direction into model axes.
    const vector3<double> lm = m.transposed() * l;
    const bool use_shader = glsl_available && is_switch_on(SWITCH_ENABLE_SHADER);
    if (spacecraft_list[k].model >= 0)
        draw_spacecraft_model(k, {float(lm.x), float(lm.y), float(lm.z)}, use_shader);
    glPopMatrix();
    glPopAttrib();
}

void draw_spacecraft_model(int craft, const vector3<float>& light, bool use_shader) {
    const int model = spacecraft_list[craft].model;
    // A negative or out-of-range model index returns before get_model_info is reached.
    if (model < 0 || size_t(model) >= model_list.size()) return;
    model_info& info = get_model_info(model);
    glPushMatrix();
    const double s = MODEL_SCALE * info.scale;
    glScaled(s, s, s);
    // The translation comes after the scale, so info.offset is in the model's own units.
    glTranslatef(info.offset.x, info.offset.y, info.offset.z);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    draw_model_with_ambient_setting(info.mesh, light, use_shader);
    glPopMatrix();
}

float trajectory_fade(const vector3<double>& c, const vector3<double>& camera) {
    const double x = 2 * c.norm() / (c - camera).norm();
    const double g = double(global_settings.configuration.fade_angle_factor) * FULL_SIZE_ANGLE;
    // At or above the threshold the strip is fully opaque; a NaN ratio, such as 0/0 with both
    // points at the origin, gives 0.
    if (!(x < g)) return std::isnan(x) ? 0.0f : 1.0f;
    const double r = x / g;
    // The opacity is the fourth power of the ratio: at half the threshold it is 0.0625, and below
    // about 0.316 of it the opacity falls under MIN_TRAJECTORY_FADE and the strip is skipped.
    return float(r * r * r * r);
}

void draw_spacecraft_trajectories(const kvl_draw_struct& draw) {
    const double jd = draw.julian_date;
    for (int k = 0; k < spacecraft_list.size(); ++k) {
        const spacecraft& craft = spacecraft_list[k];
        if (!is_selected(craft.key)) continue;
        const vector3<double> origin = origin_of(craft.origin);
        const vector3<double> c = origin + interp_trajectory_point(craft.trajectory, jd);
        const float fade = trajectory_fade(c, draw.camera.position);
        if (fade <= MIN_TRAJECTORY_FADE || !craft.trajectory.loaded) continue;
        // A table that reaches past jd is drawn yellow, and one that has ended is drawn orange;
        // both use the fade as alpha.
        const bool flying = craft.trajectory.last_time >= jd;
        glPushAttrib(GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
        glDepthMask(GL_FALSE);  // as the orbit curves: smoothed edges would hide the strip's next segment
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_LIGHTING);
        glEnable(GL_BLEND);
        glColor4f(flying ? 1.0f : 0.7f, flying ? 1.0f : 0.5f, 0, fade);
        // The width grows with size_factors[1] and shrinks as pixel_size grows: pixel_size 0.001
        // gives 1.5 × size_factors[1]. A non-positive pixel_size keeps the current width.
        if (draw.pixel_size > 0) glLineWidth(draw.size_factors[1] * 1.5f / (draw.pixel_size / 0.001f));
        draw_trajectory_strip(craft, origin, draw.eye_position, jd);
        glPopAttrib();
    }
}

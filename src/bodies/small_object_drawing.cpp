/*
 * Draws the minor bodies of the space view. draw_small_object needs the body's built-in row. It
 * translates to the entry's offset, sets the light and applies the orientation. It then draws the
 * shape model indexed under the body's key, or else scales by the row's semi-axes a, b, c and
 * draws the textured ellipsoid. A body with a valid ring index gets the ringed ellipsoid and its
 * ring, from a body_shading filled in here. draw_small_object_point draws a phase-coloured
 * billboard point, using the camera's axes or the per-body axes that set_small_body_axes keeps in
 * draw_state.
 */
#include "bodies/small_object_drawing.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bodies/planet_drawing.h"
#include "bodies/ring_drawing.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/small_body_records.h"
#include "core/special_small_bodies.h"
#include "deepsky/blackbody.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/billboards.h"
#include "gfx/gl_matrices.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/model_drawing.h"
#include "gfx/shader_programs.h"
#include "gfx/srgb_tables.h"
#include "script/switches.h"
#include "solar/lighting.h"
#include "solar/particle_ring.h"
#include "solar/small_body_material.h"
#include "solar/small_objects.h"
#include "solar/solar_textures.h"
#include "surface/body_shading.h"
#include "surface/ring_shading.h"

namespace {

// Body types from this value on are treated as TNOs for the point size.
constexpr int FIRST_TNO_TYPE = 11;
constexpr float POINT_SCALE = 0.0009f;
constexpr double TEXTURE_OFFSET_DEG = 180;

bool shaders_on() {
    return glsl_available && is_switch_on(SWITCH_ENABLE_SHADER);
}

// World to body frame; the identity without a rotation model.
matrix3<double> body_rotation(const small_object& body) {
    if (body.rotation < 0) return matrix3<double>::identity();
    return get_rotation_matrix(body.rotation, true);
}

// The model index for the body's key, or -1 when none is registered.
int model_of(const small_object& body) {
    const auto it = small_object_model_index.find(body.key);
    return it == small_object_model_index.end() ? -1 : it->second;
}

// The model is scaled by the row's a semi-axis times the model's own scale. The fixed-function
// material is set only without shaders. light_body is the unit light direction in body axes.
void draw_model_body(int index, int model, double size, const vector3<double>& light_body) {
    model_info& info = get_model_info(model);
    const double s = size * info.scale;
    glScaled(s, s, s);
    const bool glsl = shaders_on();
    if (!glsl) set_small_body_material(index);
    const float ambient = global_settings.lighting.ambient;
    draw_model(info.mesh, {float(light_body.x), float(light_body.y), float(light_body.z)}, glsl, &ambient);
}

// The ellipsoid with its ring's shadow, then the ring.
void draw_ringed_body(const kvl_draw_struct& context, const small_object& body, const body_shading& shading) {
    particle_ring& ring = ring_list[size_t(body.ring)];
    if (!draw_ringed_planet_body(shading, ring, 0))
        draw_textured_ellipsoid(context, TEXTURE_OFFSET_DEG, 1, 1, 1);
    update_ring_shadow_table(ring, context, shading);
    // In the planetarium only the near half of the ring is drawn; elsewhere the whole ring is
    // drawn.
    const ring_view view = ring_view_of(shading, context.main_mode == MODE_MAIN_PLANETARIUM, true);
    glColor3f(1, 1, 1);
    draw_ring_fixed_function(ring, context, view);
}

}  // namespace

// Both directions point away from the body: 0 when the Sun and the camera lie on the same side, pi
// when they are opposite. A zero length on either side gives 0.
double small_body_phase_angle(const vector3<double>& body, const vector3<double>& sun,
                              const vector3<double>& camera) {
    const vector3<double> to_sun = sun - body, to_camera = camera - body;
    const double n = to_sun.norm() * to_camera.norm();
    if (!(n > 0)) return 0;
    // Rounding can push the cosine of nearly parallel directions past 1.
    return std::acos(std::clamp(dot(to_sun, to_camera) / n, -1.0, 1.0));
}

// Phase 0 gives t = 1, pi / 2 gives (0.75, 0.7125, 0.7125), and pi gives 0.5.
std::array<float, 3> small_body_point_color(double phase) {
    const float t = float(0.5 + 0.5 * (1 - phase / std::numbers::pi));
    return {t, 0.95f * t, 0.95f * t};
}

float small_body_point_size(int type) {
    const auto& p = global_settings.point_size;
    return type < FIRST_TNO_TYPE ? p.minor_planets : p.tnos * 1.5f;
}

// The first six floats of draw_state hold the right axis then the up axis. draw_small_object_point
// reads them back when the context asks for per-object axes.
void set_small_body_axes(int index, const vector3<float>& right, const vector3<float>& up) {
    if (!small_objects.contains(index)) return;
    float* state = small_objects[index].draw_state;
    state[0] = right.x, state[1] = right.y, state[2] = right.z;
    state[3] = up.x, state[4] = up.y, state[5] = up.z;
}

void draw_small_object(const kvl_draw_struct& context, int, const kvl_object& entry, bool) {
    const int index = entry.index;
    if (!small_objects.contains(index)) return;
    const small_object& body = small_objects[index];
    const special_small_body* row = builtin_row_of(body);
    // Bodies without a built-in row have no semi-axes to draw and are skipped.
    if (!row) return;
    // The orbit position in AU converted to pc. f is the camera's distance to the body.
    const vector3<double> p = body.orbit.position * AU_IN_PC_EXACT;
    const vector3<double> v = p - context.camera.position;
    const double f = v.norm();
    const matrix3<double> rotation = body_rotation(body);
    glPushMatrix();
    glTranslated(entry.offset.x, entry.offset.y, entry.offset.z);
    vector3<double> light =
        is_switch_on(SWITCH_HEAD_LIGHT) ? head_light_direction(context) : sun_position - p;
    if (is_switch_on(SWITCH_HEAD_LIGHT))
        set_light_from_camera(context);
    else
        set_light_direction(p);
    // Normalised only when nonzero. It stays a world-axis vector toward the light, and rotation
    // turns it into body axes for the model.
    if (const double n = light.norm(); n > 0) light = light / n;
    apply_object_orientation(body.rotation);
    // The row's semi-axes are in km, so they are pulled in and converted to pc by this factor.
    const double k = entry.pull_in * KM_IN_PC_EXACT;
    if (const int model = model_of(body); model >= 0) {
        draw_model_body(index, model, row->a * k, rotation * light);
    } else {
        glScaled(row->a * k, row->b * k, row->c * k);
        set_small_body_material(index);
        // The ring index must be both non-negative and inside ring_list, or the plain ellipsoid is
        // drawn.
        if (body.ring >= 0 && size_t(body.ring) < ring_list.size()) {
            body_shading shading;
            shading.dir = f > 0 ? v / f : vector3<double>{0, 0, -1};
            // The ratio uses the a semi-axis as the radius. It is 0 when the camera sits at the
            // body.
            shading.ratio = f > 0 ? row->a * KM_IN_PC_EXACT / f : 0;
            shading.mpw = rotation.transposed();
            shading.light = -light;
            // A 100 by 100 by 90 body gives 0.1.
            shading.flattening = 1 - row->c / row->a;
            const std::array<float, 3> rgb = small_body_color(row->color_index);
            // Maps albedo 0 to 0.167 and 1 to 1, so even a black row stays visible.
            const float albedo = float((row->albedo + 0.2) / 1.2);
            shading.color = {rgb[0] * albedo, rgb[1] * albedo, rgb[2] * albedo};
            draw_ringed_body(context, body, shading);
        } else {
            draw_textured_ellipsoid(context, TEXTURE_OFFSET_DEG, 1, 1, 1);
        }
    }
    glPopMatrix();
}

// entry.offset is the body's position from the camera. A near-zero length is skipped, because the
// point drawer gets the distance and would otherwise receive a zero.
void draw_small_object_point(const kvl_draw_struct& context, int, const kvl_object& entry, bool) {
    const int index = entry.index;
    if (!small_objects.contains(index)) return;
    const vector3<double>& position = entry.offset;
    const double distance2 = dot(position, position);
    if (distance2 < 1e-100) return;
    const small_object& body = small_objects[index];
    const vector3<double> q = body.orbit.position * AU_IN_PC_EXACT;
    const std::array<float, 3> c =
        small_body_point_color(small_body_phase_angle(q, sun_position, context.camera.position));
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // The entry's fade goes into alpha, with blending on and lighting and texturing off.
    glColor4f(c[0], c[1], c[2], entry.fade);
    vector3<float> right = context.camera_right, up = context.camera_up;
    // Uses the axes stored by set_small_body_axes instead of the camera's when the context asks
    // for per-object axes.
    if (context.per_object_axes) {
        const float* s = body.draw_state;
        right = {s[0], s[1], s[2]};
        up = {s[3], s[4], s[5]};
    }
    const float size = small_body_point_size(body.type) * POINT_SCALE;
    draw_point(context, size, float(std::sqrt(distance2)), position, right, up);
}

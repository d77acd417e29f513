/*
 * Draws one natural satellite of the space view's draw list. draw_satellite_entry sets light 0's
 * material and the texture environment, calls draw_satellite_body, then leaves lighting and
 * texturing off and alpha blending on for the entries after it. draw_satellite_body moves to the
 * pulled-in centre, sets the light, applies the body's orientation and takes one of three surface
 * paths. A satellite with topography or a places table goes through the radius-scaled frame of
 * draw_surface_body. One with a normal map gets the shaded ellipsoid when shaders are on, and any
 * other gets the fixed-function ellipsoid. shading_of builds the body_shading that the shaded
 * paths read, and eclipse shadows come last.
 */
#include "bodies/satellite_drawing.h"

#include <GL/glew.h>

#include "bodies/planet_drawing.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/gl_matrices.h"
#include "gfx/kvl_draw_struct.h"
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
#include "solar/solar_textures.h"
#include "surface/body_shading.h"
#include "surface/eclipse_shadows.h"
#include "surface/planet_shading.h"
#include "surface/topography_drawing.h"

namespace {

// Compared with body.ratio, the radius over the camera distance. A 1737 km body 10000 km away
// gives 0.17 and draws its topography, while at 20000 km it gives 0.087 and draws the ellipsoid.
constexpr double TOPOGRAPHY_RATIO = 0.1134464;  // 6.5 degrees
constexpr float TEXTURE_OFFSET_DEG = 180;       // the maps start at longitude 180
constexpr int MOON_HAPKE_ROW = 0;

// Both GLSL support and the user switch are needed. The switch is read on every call, so a change
// takes effect on the next draw.
bool shaders_on() {
    return glsl_available && is_switch_on(SWITCH_ENABLE_SHADER);
}

// Fills the values the shaded drawers read. dir is the unit direction from the camera to the
// centre, mpw is the transpose of the world-to-body rotation, and light is the normalised
// direction to the head light or the Sun, negated.
body_shading shading_of(const kvl_draw_struct& context, const satellite& s, const vector3<double>& position,
                        double ratio) {
    body_shading body;
    body.mpw = matrix3<double>::identity();
    const double distance = position.norm();
    // A satellite exactly at the camera would divide by zero, so it gets a fixed direction
    // instead.
    body.dir = distance > 0 ? position / distance : vector3<double>{0, 0, -1};
    body.ratio = ratio;
    // A negative rotation index means no rotation model, and the identity set above stays.
    if (s.rotation >= 0) body.mpw = get_rotation_matrix(s.rotation, true).transposed();
    vector3<double> to_light =
        is_switch_on(SWITCH_HEAD_LIGHT) ? head_light_direction(context) : sun_position - s.current_position;
    // A zero vector, such as the satellite sitting at the Sun, is left as it is rather than
    // divided by zero.
    if (const double n = to_light.norm(); n > 0) to_light = to_light / n;
    body.light = -to_light;
    body.normal_map = s.normal_map;
    body.planetarium = context.main_mode == MODE_MAIN_PLANETARIUM;
    return body;
}

// The shaded ellipsoid of the surface code when shaders are on and it draws, else the fixed-function one.
void draw_ellipsoid(const kvl_draw_struct& context, const body_shading& body, bool moon,
                    const vector3<double>& r) {
    // draw_body_ellipsoid reports whether it drew. When it did not, the fixed-function ellipsoid
    // below still draws the body.
    if (shaders_on() &&
        draw_body_ellipsoid(moon, body, float(r.x), float(r.y), float(r.z), TEXTURE_OFFSET_DEG))
        return;
    draw_textured_ellipsoid(context, TEXTURE_OFFSET_DEG, r.x, r.y, r.z);
}

// Looked up every frame: the place commands may replace or empty the table at any time.
Places* satellite_places(const satellite& s) {
    // May return null. Every caller tests the pointer before use.
    return find_places_of_object(s.key);
}

bool is_target(int index) {
    const kvl_object target = current_target_object();
    return target.kind == OBJECT_SATELLITE && target.index == index;
}

// In the frame scaled to the radii: the topography or the ellipsoid, the pointer and the places.
void draw_surface_body(const kvl_draw_struct& context, int index, const satellite& s,
                       const body_shading& body) {
    // 3D chart mode draws the surface but no pointer and no names.
    const bool chart = context.sub_mode == SUBMODE_3D_CHART;
    glLineWidth(1);
    glColor3f(0, 1, 0);
    // Topography needs the body close enough and a loaded mesh. The shader path shades it with row
    // 0 of the Hapke table.
    if (body.ratio > TOPOGRAPHY_RATIO && s.topography) {
        if (shaders_on())
            draw_hapke_topography(context, s.topography, body, MOON_HAPKE_ROW);
        else
            draw_topography_lod(s.topography, context, 0);
    } else {
        // Unit radii, because the caller has already scaled the frame by the body's radii.
        draw_ellipsoid(context, body, is_moon_satellite(index), {1, 1, 1});
    }
    // The pointer marks the point under the current target only, drawn unlit and untextured with
    // blending on.
    if (is_switch_on(SWITCH_SURFACE_POINTER_DISP) && is_target(index) && !chart) {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        const auto [longitude, latitude] = get_lonlat_over_target();
        draw_planet_pointer(context, s.topography, s.radii[0], longitude, latitude);
    }
    Places* places = satellite_places(s);
    // Names need the switch, a non-chart view and a places table for this satellite.
    if (is_switch_on(SWITCH_SATELLITE_NAME) && !chart && places)
        draw_places_on_body(places, s.topography, context.render_camera,
                            global_settings.configuration.screen_w, global_settings.configuration.screen_z,
                            context.label_size, get_mode(LANDING) == 0);
}

}  // namespace

// Indices missing from the table are skipped before any GL state changes. The material is white
// diffuse with the ambient level from the settings.
void draw_satellite_entry(const kvl_draw_struct& context, int, const kvl_object& entry, bool) {
    if (!satellites.contains(entry.index)) return;
    glEnable(GL_LIGHT0);
    const float a = global_settings.lighting.ambient;
    const GLfloat white[4] = {1, 1, 1, 1}, ambient[4] = {a, a, a, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    // Text drawn earlier in the list leaves its own texture environment.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    draw_satellite_body(context, entry.index, entry.offset, entry.pull_in);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// r is the mode's radii times pull_in, converted from km to pc. The entry's position was pulled in
// by the same factor, so the apparent size is kept. A zero distance gives ratio 0, which never
// selects the topography.
void draw_satellite_body(const kvl_draw_struct& context, int index, const vector3<double>& position,
                         double pull_in) {
    if (!satellites.contains(index)) return;
    // Textures are loaded on demand, and this must run before s.texture is read below.
    ensure_satellite_textures(index);
    const satellite& s = satellites[index];
    const vector3<double> r = get_satellite_radii(context.main_mode, index) * (pull_in * KM_IN_PC_EXACT);
    const double distance = position.norm();
    const body_shading body = shading_of(context, s, position, distance > 0 ? r.x / distance : 0);
    glPushMatrix();
    glTranslated(position.x, position.y, position.z);
    if (is_switch_on(SWITCH_HEAD_LIGHT))
        set_light_from_camera(context);
    else
        set_light_direction(s.current_position);
    apply_object_orientation(s.rotation);
    if (is_switch_on(SWITCH_PLANET_AXIS)) draw_planet_axis(r.z);
    // Texturing is turned off when there is no texture, so a texture bound by an earlier entry
    // cannot show on this body.
    if (s.texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, s.texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    // Places and topography are laid out on the unit body, so both draw inside a frame scaled by
    // r.
    if (s.topography || satellite_places(s)) {
        glPushMatrix();
        glScaled(r.x, r.y, r.z);
        draw_surface_body(context, index, s, body);
        glPopMatrix();
    } else if (s.normal_map && shaders_on()) {
        draw_ellipsoid(context, body, is_moon_satellite(index), r);
    } else {
        draw_textured_ellipsoid(context, TEXTURE_OFFSET_DEG, r.x, r.y, r.z);
    }
    // Shadows are drawn after the surface, in the same scaled frame, so they lie on the drawn
    // body.
    const bool eclipses = is_switch_on(SWITCH_ECLIPSE_DISP) || is_switch_on(SWITCH_ECLIPSE_BORDER);
    if (eclipses) {
        glPushMatrix();
        glScaled(r.x, r.y, r.z);
        draw_satellite_shadows(context, index, 0);
        glPopMatrix();
    }
    glPopMatrix();
    // Normalisation ends off whichever surface path ran.
    glDisable(GL_NORMALIZE);
}

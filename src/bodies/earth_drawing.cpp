/*
 * Draws the Earth in layers in the current model-view: the base globe, then the night lights and
 * the sun glint added on top, the atmosphere shell, the clouds, eclipse shadows, place names and
 * the pointer. The additive layers share one pushed enable and lighting state, with depth testing
 * off and a black ambient. Each layer binds its own texture after ensure_earth_layer_textures and
 * returns early when its texture or switch is missing.
 */
#include <GL/glew.h>

#include <algorithm>

#include "bodies/planet_drawing.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/sphere_drawing.h"
#include "guides/place_drawing.h"
#include "guides/places.h"
#include "scene/planet_lonlat.h"
#include "scene/scene_state.h"
#include "scene/zoom_magnification.h"
#include "script/switches.h"
#include "solar/planet_layers.h"
#include "solar/solar_textures.h"
#include "surface/atmosphere_shell_drawing.h"
#include "surface/earth_glint.h"
#include "surface/eclipse_shadows.h"
#include "surface/planet_atmospheres.h"
#include "surface/topography_drawing.h"

namespace {

constexpr double CLOUD_HEIGHT = 0.0015678650381775136;  // 10 km over the equatorial radius
constexpr double ATMOSPHERE_SCALE_HEIGHT_M = 8000;
constexpr double AIR_DENSITY = 2.69e25;  // molecules per cubic metre at sea level

// With the city-light switch on, the brightness is the cosine between the Earth's direction from
// the origin and the reverse of offset, clamped at 0. Otherwise city_lights_level decides it from
// ratio, and a brightness of 0 or less draws nothing.
void draw_city_lights(const kvl_draw_struct& context, const vector3<double>& offset, double ratio) {
    float v = 0;
    const double distance = offset.norm();
    if (is_switch_on(SWITCH_PLANET_CITY_LIGHT)) {
        const vector3<double> earth = planet_object_position(EARTH_INDEX);
        if (earth.norm() > 0 && distance > 0)
            v = float(std::max(0.0, dot(earth / earth.norm(), -offset / distance)));
    } else {
        v = city_lights_level(1, ratio);
    }
    ensure_earth_layer_textures();
    if (v <= 0 || !earth_lights_texture) return;
    const GLfloat diffuse[4] = {v, v, v, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glBindTexture(GL_TEXTURE_2D, earth_lights_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glPushMatrix();
    // The same half turn as the base globe's keeps the lights on their map.
    glRotated(180, 0, 0, 1);
    draw_textured_sphere(context, true);  // inward normals: the night side is the lit one
    glPopMatrix();
}

void draw_glint(const kvl_draw_struct& context) {
    const double f0 = current_zoom_factor(0);
    const vector3<double> earth = planet_object_position(EARTH_INDEX);
    const double radius_m = planets[EARTH_INDEX].radius * f0 * 1000;
    const vector3<float> attenuation =
        calc_attenuation_to_point(get_scene_camera().position, earth, sun_position, radius_m,
                                  ATMOSPHERE_SCALE_HEIGHT_M * f0, AIR_DENSITY / f0, 30);
    const vector3<float> glint = encode_glint(attenuation * global_settings.earth.specular);
    glPushMatrix();
    ensure_earth_layer_textures();
    glBindTexture(GL_TEXTURE_2D, is_switch_on(SWITCH_PLANET_CLOUD) ? earth_specular_with_cloud_texture
                                                                   : earth_specular_without_cloud_texture);
    const float color[3] = {glint.x, glint.y, glint.z};
    draw_earth_glint(context, EARTH_INDEX, color);
    glPopMatrix();
}

void draw_clouds(const kvl_draw_struct& context) {
    ensure_earth_layer_textures();
    if (!is_switch_on(SWITCH_PLANET_CLOUD) || !earth_cloud_texture) return;
    glBindTexture(GL_TEXTURE_2D, earth_cloud_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBlendFunc(GL_ONE, GL_ONE);
    // Depth writes are off so that the additive shell does not reject what is drawn after it; the
    // blend function and the mask are restored below.
    glDepthMask(GL_FALSE);
    // With a topography_factor of 1, the shell's radius is 1.0015678650381775 times the globe's.
    const double scale = 1 + topography_factor() * CLOUD_HEIGHT;
    draw_textured_ellipsoid(context, 180, scale, scale, scale);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
}

}  // namespace

void draw_earth(const kvl_draw_struct& context, const vector3<double>& offset, double ratio,
                bool pointer_flag) {
    const planet& earth = planets[EARTH_INDEX];
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glLineWidth(1);
    if (earth.topography) {
        draw_topography_lod(earth.topography, context, 0);
    } else {
        // Turned like every other globe, so that the map lines up with the layers over it.
        glPushMatrix();
        glEnable(GL_LIGHTING);
        glEnable(GL_NORMALIZE);
        glBindTexture(GL_TEXTURE_2D, earth.texture);
        glRotated(180, 0, 0, 1);
        draw_textured_sphere(context, false);
        glPopMatrix();
    }
    glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The lights and the glint add to the globe's colour, and the black ambient leaves only their
    // diffuse term.
    glBlendFunc(GL_ONE, GL_ONE);
    const GLfloat black[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, black);
    draw_city_lights(context, offset, ratio);
    draw_glint(context);
    // The blend function is not among the pushed enable and lighting bits, so it is reset by hand
    // before the pop.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPopAttrib();
    if (get_mode(ATMOSPHERE) != 0 && has_atmosphere(EARTH_INDEX)) {
        // The shell is drawn a half turn round and turned back, so the later layers are drawn in
        // the globe's frame.
        glRotated(180, 0, 0, 1);
        draw_atmosphere_shell(EARTH_INDEX, get_mode(ATMOSPHERE) == 2);
        glRotated(-180, 0, 0, 1);
    }
    draw_clouds(context);
    if (is_switch_on(SWITCH_ECLIPSE_DISP) || is_switch_on(SWITCH_ECLIPSE_BORDER))
        draw_planet_shadows(context, EARTH_INDEX, 0);
    // Place names follow the planet-name switch but are left out in the 3D chart sub-mode; whether
    // landing mode is 0 is passed as a flag.
    if (is_switch_on(SWITCH_PLANET_NAME) && context.sub_mode != SUBMODE_3D_CHART) {
        if (Places* places = find_places_of_object(earth.key))
            draw_places_on_body(
                places, earth.topography, context.render_camera, global_settings.configuration.screen_w,
                global_settings.configuration.screen_z, context.label_size, get_mode(LANDING) == 0);
    }
    if (pointer_flag) {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        const auto [longitude, latitude] = get_lonlat_over_target();
        draw_planet_pointer(context, earth.topography, earth.radius, longitude, latitude);
    }
    // Whatever the layers set, the Earth leaves depth testing on and normalisation off.
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_NORMALIZE);
}

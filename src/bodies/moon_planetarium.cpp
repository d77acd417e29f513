#include "bodies/moon_planetarium.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

#include "bodies/air_and_eclipses.h"
#include "bodies/places_from_ground.h"
#include "bodies/planetarium_objects.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_tables.h"
#include "core/satellite_orbit.h"
#include "core/satellite_records.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/gl_matrices.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "gfx/sphere_drawing.h"
#include "scene/landing_site.h"
#include "scene/navigation.h"
#include "scene/planet_lonlat.h"
#include "scene/zoom_magnification.h"
#include "script/switches.h"
#include "solar/body_radii.h"
#include "solar/planetarium_geometry.h"
#include "solar/solar_textures.h"
#include "surface/eclipse_shadows.h"
#include "surface/hapke_exposure.h"
#include "surface/planet_atmospheres.h"
#include "surface/planet_shading.h"
#include "surface/sky_from_ground.h"

namespace {

constexpr int EARTH_ATMOSPHERE = 2;
constexpr double MESH_STEP = 6.2831853 / (MOON_MESH_POINTS - 1);
constexpr double SHADOW_HEIGHT_KM = 100;
// Below this many pixels across the Moon keeps the light it shows at this size, gathered into the
// smaller disc as a star's light is into its point: filtered from the map and shaded toward the
// terminator, a disc of a few pixels would otherwise come out a grey speck beside white stars.
constexpr double FULL_LIGHT_PIXELS = 40;
// The Moon program's own factor on the surface law.
constexpr double MOON_PROGRAM_FACTOR = 0.7;
// The albedo (linear, of the texture's white) that the exposure brings to white at the brightest
// part of the lit disc: the brighter quarter of the near side's highlands clips there, the rest of
// the texture keeps its contrast, and a thin crescent on darker ground still reaches white.
constexpr double WHITE_ALBEDO = 0.67;

vector3<double> moon_position(const kvl_draw_struct& draw, int moon) {
    if (is_switch_on(SWITCH_CALC_ABERRATION))
        return satellite_apparent_position(moon, draw.julian_date, draw.camera.position);
    return satellites[moon].current_position;
}

// The sky's intensity over the site: dimmed while the Moon covers the Sun.
sky_weights site_sky_weights(const kvl_draw_struct& draw, const vector3<double>& moon, double moon_radius_km,
                             float intensity) {
    if (!is_switch_on(SWITCH_ECLIPSE_DISP) || !moon_shadow_on_earth(draw)) return {intensity, intensity};
    const location site = current_location();
    const double earth_km = get_planet_radius(draw.main_mode, EARTH_INDEX);
    const vector3<double> point = planet_object_position(EARTH_INDEX) +
                                  planet_lonlat_to_direction(EARTH_INDEX, site.longitude, site.latitude) *
                                      ((earth_km + SHADOW_HEIGHT_KM) * KM_IN_PC_EXACT);
    return eclipsed_sky_weights(sun_covered_fraction(point, moon, moon_radius_km * KM_IN_PC_EXACT),
                                intensity);
}

vector3<float> moon_sky(const kvl_draw_struct& draw, const vector3<double>& u, const vector3<double>& moon,
                        double moon_radius_km, int atmosphere, float intensity) {
    atmosphere_record air;
    if (!observer_on_earth(draw) || atmosphere == 0 || !get_body_atmosphere(EARTH_ATMOSPHERE, air))
        return {0, 0, 0};
    const sky_weights w = site_sky_weights(draw, moon, moon_radius_km, intensity);
    float rgb[3] = {0, 0, 0};
    if (!planetarium_scattered_light(draw, u, w.single, w.second, rgb)) return {0, 0, 0};
    return {rgb[0], rgb[1], rgb[2]};
}

vector3<float> moon_extinction(const kvl_draw_struct& draw, const vector3<double>& u, int atmosphere,
                               float intensity) {
    if (!observer_on_earth(draw) || atmosphere == 0) return {1, 1, 1};
    const vector3<double> up = draw.camera.position - planet_object_position(EARTH_INDEX);
    if (up.norm() > 0 && dot(up.normalized(), u) < -0.05) return {1, 1, 1};
    return earth_extinction(draw, u, 1000, 0.1f * intensity);
}

// The angle on the sky of one pixel at the centre of the view. The planetarium narrows its field by
// moving the eye forward inside a larger sky sphere, not by narrowing its projection: the sky near
// the centre is magnified by that sphere's radius over the projection's own, and the projection's
// pixel alone would take a Moon filling a narrow field for a speck.
double sky_pixel_angle(const kvl_draw_struct& draw) {
    double projection[16];
    GLint viewport[4];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double m = sky_magnification(draw.sky_radius);
    const double magnification = m > 0 ? m : 1;
    const double scale = std::abs(projection[5]) * viewport[3] * magnification;
    return scale > 0 ? 2 / scale : 0;
}

// A rim two pixels wide beyond the limb: the program covers the limb's pixels by the share of each
// that the Moon takes, and a thin crescent lies right on the limb.
void emit_limb_rim(const moon_sky_mesh& mesh, const vector3<double>& u, double v, double pixel) {
    const double rim = v + 2 * pixel;
    const vector3<double> p = get_a_normal_unit_vector(u), q = cross(u, p);
    const int limb = MOON_MESH_RINGS - 1;
    glBegin(GL_TRIANGLE_STRIP);
    for (int j = 0; j < MOON_MESH_POINTS; ++j) {
        const size_t n = size_t(limb * MOON_MESH_POINTS + j);
        glTexCoord2f(mesh.tex_coords[n].x, mesh.tex_coords[n].y);
        glVertex3d(mesh.surface[n].x, mesh.surface[n].y, mesh.surface[n].z);
        const vector3<double> w = disc_offset_point(u, p, q, rim, j * MESH_STEP).normalized();
        glVertex3d(w.x, w.y, w.z);
    }
    glEnd();
}

// The factor on the Moon's reflected light for a disc of angular radius v.
double small_disc_gain(double v, double pixel) {
    if (!(pixel > 0) || !(v > 0)) return 1;
    return std::max(1.0, std::pow(FULL_LIGHT_PIXELS * pixel / (2 * v), 2));
}

// The factor on the Moon's reflected light that brings the brightest part of its lit disc to full
// brightness through the air in front of it at phase cosine cos_g. Left at the air's full light,
// the disc of a full Moon is several times white and its maria clip with the highlands.
double ground_exposure(double cos_g, const vector3<float>& extinction) {
    const double air = std::max({extinction.x, extinction.y, extinction.z});
    if (!(air > 1e-6)) return 1;
    return hapke_white_exposure(hapke_params[0], cos_g) / (MOON_PROGRAM_FACTOR * air * WHITE_ALBEDO);
}

void draw_with_program(const moon_sky_mesh& mesh, unsigned normal_map, const vector3<double>& u, double v,
                       double pixel) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, normal_map);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    emit_sky_grid(mesh, mesh.surface, nullptr);
    emit_limb_rim(mesh, u, v, pixel);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

void draw_fixed(const moon_sky_mesh& mesh, const vector3<float>& extinction, const vector3<float>& sky) {
    emit_sky_grid(mesh, mesh.vertices, &extinction);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDisable(GL_TEXTURE_2D);
    glColor3fv(srgb_of_linear_vector(sky).data());
    emit_sky_grid(mesh, mesh.vertices, nullptr);
}

}  // namespace

moon_sky_mesh build_moon_sky_mesh(const vector3<double>& u, double v, const matrix3<double>& world_to_body,
                                  const vector3<double>& to_sun, double drawing_radius) {
    moon_sky_mesh mesh;
    const size_t n = size_t(MOON_MESH_RINGS * MOON_MESH_POINTS);
    mesh.surface.reserve(n);
    mesh.normals.reserve(n);
    const vector3<double> p = get_a_normal_unit_vector(u), q = cross(u, p);
    const vector3<double> ex = world_to_body.row(0), ey = world_to_body.row(1), ez = world_to_body.row(2);
    build_sky_grid(mesh, MOON_MESH_RINGS, MOON_MESH_POINTS, [&](int i, int j) {
        const double r = i * v / (MOON_MESH_RINGS - 1);
        const vector3<double> w = disc_offset_point(u, p, q, r, j * MESH_STEP).normalized();
        const double c = dot(u, w);
        const double g = c - std::sqrt(std::max(0.0, c * c - (1 - v * v)));
        vector3<double> normal = w * g - u;
        if (const double k = normal.norm(); k > 0) normal = normal / k;
        mesh.surface.push_back(w * g);
        mesh.normals.push_back(normal);
        const double nx = dot(normal, ex), ny = dot(normal, ey), nz = dot(normal, ez);
        return sky_grid_point{w * drawing_radius,
                              {float(std::atan2(ny, nx) / (2 * M_PI) + 0.5),
                               float(std::atan2(nz, std::hypot(nx, ny)) / M_PI + 0.5)},
                              float(std::max(0.0, dot(normal, to_sun)))};
    });
    return mesh;
}

sky_weights eclipsed_sky_weights(double g, float intensity) {
    const float single = float(1 - std::clamp(g, 0.0, 1.0)) * intensity;
    return {single, 0.96f * single + 0.04f * intensity};
}

bool set_moon_shader_uniforms(int hapke_row, double radius, const vector3<double>& centre, double moon_radius,
                              const vector3<double>& to_sun, const vector3<double>& pole,
                              const vector3<float>& extinction, const vector3<float>& sky, bool normal_mapped,
                              double gain) {
    const GLuint program = normal_mapped ? moon_hapke_program : moon_hapke_plain_program;
    if (!program) return false;
    glUseProgram(program);
    // Without the regolith's parameters the program would draw the Moon black.
    if (!set_hapke_uniforms(program, hapke_row, gain)) {
        glUseProgram(0);
        return false;
    }
    const auto vec3 = [program](const char* name, double x, double y, double z) {
        glUniform3f(glGetUniformLocation(program, name), float(x), float(y), float(z));
    };
    glUniform1f(glGetUniformLocation(program, "Rc"), float(radius));
    glUniform1f(glGetUniformLocation(program, "moon_radius"), float(moon_radius));
    vec3("pos0", centre.x, centre.y, centre.z);
    vec3("s", to_sun.x, to_sun.y, to_sun.z);
    vec3("ez", pole.x, pole.y, pole.z);
    vec3("col0", extinction.x, extinction.y, extinction.z);
    vec3("sky_col", sky.x, sky.y, sky.z);
    glUniform1i(glGetUniformLocation(program, "Tex"), 0);
    glUniform1i(glGetUniformLocation(program, "NormalMap"), 1);
    glUniform1f(glGetUniformLocation(program, "amb"), global_settings.lighting.ambient);
    return true;
}

void draw_moon_planetarium(const kvl_draw_struct& draw, double radius, int atmosphere, float intensity) {
    const int moon = moon_satellite_index();
    if (!satellites.contains(moon)) return;
    ensure_satellite_textures(moon);
    const satellite& s = satellites[moon];
    const vector3<double> position = moon_position(draw, moon);
    double d = 0;
    const vector3<double> u = sky_direction(draw, position, d);
    const double moon_radius_km = MOON_RADIUS_KM * current_zoom_factor(4);
    const double v = d > 0 ? std::min(moon_radius_km * KM_IN_PC_EXACT / d, 0.999) : 0;
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    bind_sphere_texture(s.texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_DEPTH_TEST);
    // Out of the view nothing of it shows, its limb rim included: its mesh is not built.
    const double pixel = sky_pixel_angle(draw);
    const bool in_view = !sphere_outside_view(u * radius, radius * (v + 4 * pixel));
    const matrix3<double>& orientation = get_rotation_matrix(s.rotation, true);
    if (in_view) {
        const vector3<double> to_sun = (sun_position - position).normalized();
        const vector3<float> sky = moon_sky(draw, u, position, moon_radius_km, atmosphere, intensity);
        const moon_sky_mesh mesh = build_moon_sky_mesh(u, v, orientation, to_sun, radius);
        const vector3<float> extinction = moon_extinction(draw, u, atmosphere, intensity);
        const double gain = small_disc_gain(v, pixel);
        const double exposure = ground_exposure(dot(to_sun, -u), extinction);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        if (shaders_in_use() && set_moon_shader_uniforms(0, radius, u, v, to_sun, orientation.row(2),
                                                         extinction, sky, s.normal_map != 0, gain * exposure))
            draw_with_program(mesh, s.normal_map, u, v, pixel);
        else
            draw_fixed(mesh, extinction * float(gain), sky);
    }
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    if (in_view) {
        if (any_switch_on({SWITCH_ECLIPSE_DISP, SWITCH_ECLIPSE_BORDER})) {
            glPushMatrix();
            draw_moon_eclipse_shading(draw, radius);
            glPopMatrix();
        }
        draw_places_seen_from_ground(draw, SWITCH_SATELLITE_NAME, s.key, s.topography, u * radius,
                                     orientation, v * radius);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
}

void draw_moon_eclipse_shading(const kvl_draw_struct& draw, double radius) {
    draw_moon_body_shadows(draw, moon_satellite_index(), radius);
}

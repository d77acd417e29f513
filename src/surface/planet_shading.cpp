/*
 * Sets up the sphere shaders of the planet drawer and draws the shared sphere mesh with them.
 * draw_sphere_mesh_shaded picks one of three setups by variant (ring shadow, Hapke, or
 * plain/normal-mapped). Each setup binds its program, fills the common uniforms and then its own,
 * and returns 0 when that program is not built, in which case nothing is drawn and the call
 * returns false. The Hapke uniforms come from the one lunar parameter row, with C0 scaled by a
 * phase exposure from hapke_exposure. Texture unit 1 carries the normal map or the ring
 * optical-depth texture, and unit 0 is made active again after each bind.
 */
#include "surface/planet_shading.h"

#include <GL/glew.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "formats/settings.h"
#include "gfx/shader_programs.h"
#include "gfx/shared_meshes.h"
#include "solar/ring_textures.h"
#include "surface/hapke_exposure.h"
#include "surface/shader_uniforms.h"

// The lunar regolith (w, B0, h, g1, g2, f, theta).
const std::array<hapke_row, 1> hapke_params = {{{0.279f, 1.0f, 0.158f, -0.235f, 0.638f, 0.444f, 26.7f}}};

namespace {

constexpr float LOD_THRESHOLD = 0.08726646f;  // 5 degrees
constexpr float RING_INNER = 1.2363f, RING_OUTER = 2.3294f;

// The nine values are narrowed to float and uploaded with transpose set, so GL reads them as rows
// in the order they are stored.
void uniform_mpw(unsigned program, const matrix3<double>& mpw) {
    float m[9];
    for (int k = 0; k < 9; ++k) m[k] = float(mpw.m[k]);
    glUniformMatrix3fv(uniform_location(program, "Mpw"), 1, GL_TRUE, m);
}

// Of Hapke row `row`; `light` the direction the light travels, `to_body` from the eye to the body.
double phase_exposure(int row, const vector3<double>& light, const vector3<double>& to_body) {
    // Returns 1 (no scaling) for an unknown row or a zero-length vector.
    const double n = light.norm() * to_body.norm();
    if (row < 0 || size_t(row) >= hapke_params.size() || !(n > 0)) return 1;
    // The dot of the light's travel direction with the eye-to-body line is the phase cosine: 1
    // with the Sun behind the eye (full), -1 with the Sun behind the body.
    return hapke_exposure(hapke_params[size_t(row)], dot(light, to_body) / n);
}

void set_common_uniforms(unsigned program, const body_shading& body, float texture_shift,
                         const float light[3], const float sky[3]) {
    set_mvp_uniform(program);
    // The shader receives one minus the flattening, e.g. 0.9966 for a flattening of 0.0034.
    glUniform1f(uniform_location(program, "az"), float(1 - body.flattening));
    glUniform1f(uniform_location(program, "amb"), global_settings.lighting.ambient);
    glUniform1f(uniform_location(program, "tex_u_shift"), texture_shift);
    glUniform1i(uniform_location(program, "bPlanetariumMode"), body.planetarium ? 1 : 0);
    glUniform1i(uniform_location(program, "Tex"), 0);
    set_uniform3(program, "pos0", body.dir);
    glUniform1f(uniform_location(program, "Rn"), float(body.ratio));
    uniform_mpw(program, body.mpw);
    // The squared length is sent as well as the vector itself.
    glUniform1f(uniform_location(program, "pos0_norm2"), float(body.dir.norm2()));
    glUniform3f(uniform_location(program, "col0"), light[0], light[1], light[2]);
    glUniform3f(uniform_location(program, "col_sky"), sky[0], sky[1], sky[2]);
}

void bind_normal_map(unsigned program, unsigned normal_map) {
    // Without a normal map, neither unit 1 nor the NormalMap sampler is touched.
    if (!normal_map) return;
    glUniform1i(uniform_location(program, "NormalMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, normal_map);
    // Unit 0 is made active again so that later binds reach the base texture.
    glActiveTexture(GL_TEXTURE0);
}

unsigned set_ring_shadow_uniforms(const body_shading& body, float texture_shift, const float light[3],
                                  const float sky[3]) {
    const unsigned program = planet_ring_shadow_program;
    // 0 is passed back so that draw_sphere_mesh_shaded draws nothing.
    if (!program) return 0;
    glUseProgram(program);
    set_common_uniforms(program, body, texture_shift, light, sky);
    set_uniform3(program, "lv", body.light);
    const ring_shadow_uniform_values v = ring_shadow_uniforms_of(body.mpw, body.light, body.ratio);
    set_uniform3(program, "nv_ring", v.nv_ring);
    glUniform1f(uniform_location(program, "mu_ring"), v.mu_ring);
    glUniform1f(uniform_location(program, "dp_ln"), v.dp_ln);
    set_uniform3(program, "tau0", v.tau0);
    set_uniform3(program, "tau_max", v.tau_max);
    glUniform1f(uniform_location(program, "R1"), v.R1);
    glUniform1f(uniform_location(program, "R1_sqr"), v.R1_sqr);
    glUniform1f(uniform_location(program, "R2_sqr"), v.R2_sqr);
    glUniform1f(uniform_location(program, "DR"), v.DR);
    // The Tau sampler reads unit 1, where the 1-D ring optical-depth texture is bound.
    glUniform1i(uniform_location(program, "Tau"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, ring_tau_texture);
    glActiveTexture(GL_TEXTURE0);
    return program;
}

unsigned set_normal_map_uniforms_hapke(const body_shading& body, float texture_shift, const float light[3],
                                       const float sky[3]) {
    // The normal-mapped program is chosen only when the body has a normal map.
    const unsigned program = body.normal_map ? planet_hapke_normal_map_program : planet_hapke_program;
    if (!program) return 0;
    glUseProgram(program);
    set_common_uniforms(program, body, texture_shift, light, sky);
    // s points toward the light, the reverse of its travel direction.
    set_uniform3(program, "s", -body.light);
    // The sky seen from the ground keeps its own light; a body in space is exposed for its phase.
    set_hapke_uniforms(program, 0, body.planetarium ? 1 : phase_exposure(0, body.light, body.dir));
    bind_normal_map(program, body.normal_map);
    return program;
}

unsigned set_normal_map_uniforms(const body_shading& body, float texture_shift, const float light[3],
                                 const float sky[3]) {
    const unsigned program = body.normal_map ? planet_normal_map_program : planet_program;
    if (!program) return 0;
    glUseProgram(program);
    set_common_uniforms(program, body, texture_shift, light, sky);
    set_uniform3(program, "lv", body.light);
    bind_normal_map(program, body.normal_map);
    return program;
}

}  // namespace

// Turns a parameter row into the shader values. For the lunar row (theta 26.7, w 0.279): t is
// about 0.503, so a1 is about 0.746, a3 about 1.258 and a4 about 1.266; C0 is about 0.0698 and gm
// about 0.849.
hapke_uniform_values hapke_uniforms_of(const hapke_row& row) {
    assert(row.theta > 0 && "a roughness of 0 has no finite a3 and a4");
    const float pi = float(M_PI);
    const float t = std::tan(row.theta * pi / 180);
    hapke_uniform_values v{};
    v.C0 = row.w / 4;
    v.B0 = row.B0;
    v.hsh_inv = 1 / row.h;
    v.g1 = row.g1;
    v.g2 = row.g2;
    v.g1_sqr = row.g1 * row.g1;
    v.g2_sqr = row.g2 * row.g2;
    v.f = row.f;
    v.hcb_inv = 28.64789f;
    v.gm = std::sqrt(1 - row.w);
    v.a1 = 1 / std::sqrt(1 + pi * t * t);
    v.a2 = t;
    v.a3 = 1 / (pi * t * t);
    v.a4 = 2 / (pi * t);
    return v;
}

ring_shadow_uniform_values ring_shadow_uniforms_of(const matrix3<double>& mpw, const vector3<double>& light,
                                                   double rn) {
    ring_shadow_uniform_values v{};
    // The third column of mpw is taken as the ring pole and normalised unless it has zero length.
    vector3<double> pole = mpw.column(2);
    if (const double n = pole.norm(); n > 0) pole = pole / n;
    v.nv_ring = {float(pole.x), float(pole.y), float(pole.z)};
    // dp_ln keeps the sign of the light's angle to the pole, while mu_ring drops it.
    v.dp_ln = float(dot(pole, light));
    v.mu_ring = std::abs(v.dp_ln);
    // Optical depth at 700 nm, scaled to the green and blue wavelengths by lambda^-4.
    const float t0 = 0.0125f;
    v.tau0 = {t0, t0 * std::pow(0.7801429f, -4.0f), t0 * std::pow(0.6225714f, -4.0f)};
    v.tau_max = v.tau0 * 7.827388f;
    // The ring edges are multiples of rn, e.g. rn 0.01 gives R1 0.012363, an outer radius of
    // 0.023294 and DR 0.010931.
    v.R1 = RING_INNER * float(rn);
    v.R1_sqr = v.R1 * v.R1;
    const float r2 = RING_OUTER * float(rn);
    v.R2_sqr = r2 * r2;
    v.DR = r2 - v.R1;
    return v;
}

int sphere_mesh_level(double ratio, bool planetarium, float size_angle) {
    // In planetarium mode the threshold is 0.3 of size_angle, converted from degrees to radians;
    // otherwise it is 5 degrees.
    const double threshold = planetarium ? 0.3 * size_angle * M_PI / 180 : LOD_THRESHOLD;
    double a = 2 * std::atan(ratio);
    int level = 0;
    // The angle is doubled once per level until it reaches the threshold. For example, ratio 0.01
    // gives about 0.02 rad, which becomes 0.04, then 0.08, then 0.16, so the result is level 3
    // (capped at the last mesh level).
    while (threshold > a && level < SPHERE_MESH_LEVELS - 1) {
        a *= 2;
        ++level;
    }
    return level;
}

void dir_to_texcoord(const vector3<double>& d, double& u, double& v) {
    // atan2 + pi lies in [0, 2pi], and 2pi is wrapped to 0 so that u stays below 1; e.g. (1, 0, 0)
    // gives u 0.5 and v 0.5, while (-1, 0, 0) gives u 0.
    double a = std::atan2(d.y, d.x) + M_PI;
    if (a >= 2 * M_PI) a -= 2 * M_PI;
    u = a / (2 * M_PI);
    // v is 1 toward +z and 0 toward -z.
    v = 1 - std::atan2(std::hypot(d.x, d.y), d.z) / M_PI;
}

void draw_grid_patch(int level) {
    level = std::clamp(level, 0, SPHERE_MESH_LEVELS - 1);
    const int n = sphere_mesh_points(level);
    sphere_vertex_arrays[level].bind();
    // The n by n points are drawn as n-1 strips of 2n unsigned-short indices, so strip j starts at
    // byte 4nj.
    for (int j = 0; j < n - 1; ++j)
        glDrawElements(GL_TRIANGLE_STRIP, 2 * n, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(4 * n * j)));
    gl_vertex_array::unbind();
    glActiveTexture(GL_TEXTURE0);
    // The program is unbound and unit 0 left active.
    glUseProgram(0);
}

bool draw_sphere_mesh_shaded(int variant, const body_shading& body, float texture_shift,
                             const float light_color[3], const float sky_color[3], float size_angle) {
    unsigned program = 0;
    if (variant == SHADED_RING_SHADOW)
        program = set_ring_shadow_uniforms(body, texture_shift, light_color, sky_color);
    else if (variant == SHADED_HAPKE)
        program = set_normal_map_uniforms_hapke(body, texture_shift, light_color, sky_color);
    else
        program = set_normal_map_uniforms(body, texture_shift, light_color, sky_color);
    if (!program) return false;
    draw_grid_patch(sphere_mesh_level(body.ratio, body.planetarium, size_angle));
    return true;
}

bool draw_body_ellipsoid(bool hapke, const body_shading& body, float sx, float sy, float sz,
                         float texture_offset_deg) {
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glPushMatrix();
    glScalef(sx, sy, sz);
    // The glScalef axes carry the body's shape, so flattening is cleared, and planetarium is
    // cleared so that the Hapke variant takes its phase exposure.
    body_shading flat = body;
    flat.flattening = 0;
    flat.planetarium = false;
    const float white[3] = {1, 1, 1}, black[3] = {0, 0, 0};
    // The offset in degrees becomes a fraction of a turn; a size_angle of 0 is used only by
    // planetarium mode, which is off here.
    const bool drawn = draw_sphere_mesh_shaded(hapke ? SHADED_HAPKE : SHADED_NORMAL_MAPPED, flat,
                                               texture_offset_deg / 360, white, black, 0);
    glPopMatrix();
    return drawn;
}

bool set_hapke_uniforms(unsigned program, int row, double exposure) {
    // For an unknown row, false is returned and no uniform is set.
    if (row < 0 || size_t(row) >= hapke_params.size()) return false;
    hapke_uniform_values v = hapke_uniforms_of(hapke_params[size_t(row)]);
    // The law is proportional to C0, the ambient light is not.
    v.C0 *= float(exposure);
    const struct {
        const char* name;
        float value;
    } values[] = {{"C0", v.C0},           {"B0", v.B0},         {"hsh_inv", v.hsh_inv}, {"g1", v.g1},
                  {"g2", v.g2},           {"g1_sqr", v.g1_sqr}, {"g2_sqr", v.g2_sqr},   {"f", v.f},
                  {"hcb_inv", v.hcb_inv}, {"gm", v.gm},         {"a1", v.a1},           {"a2", v.a2},
                  {"a3", v.a3},           {"a4", v.a4}};
    for (const auto& [name, value] : values) glUniform1f(uniform_location(program, name), value);
    return true;
}

bool set_patch_uniforms(int row, const vector3<double>& eye_dir, double ratio, const matrix3<double>& mpw,
                        const vector3<double>& light, bool textured) {
    // Nothing is bound until the surface programs are ready.
    if (!surface_programs_ready) return false;
    const unsigned program = textured ? surface_hapke_program : surface_hapke_color_program;
    glUseProgram(program);
    set_uniform3(program, "s", -light);
    set_uniform3(program, "pos0", eye_dir);
    glUniform1f(uniform_location(program, "Rn"), float(ratio));
    uniform_mpw(program, mpw);
    glUniform1f(uniform_location(program, "amb"), global_settings.lighting.ambient);
    // Only the textured program samples Tex on unit 0.
    if (textured) glUniform1i(uniform_location(program, "Tex"), 0);
    // Without its Hapke parameters the program draws black.
    if (set_hapke_uniforms(program, row, phase_exposure(row, light, eye_dir))) return true;
    // The program is unbound so that nothing is drawn black with it.
    glUseProgram(0);
    return false;
}

/*
 * Draws a planet's rings and the shadows between planet and rings in two ways. In the shader path
 * the ring program draws the band strips after being given the light, the ring-plane normal, a
 * light stretched for the flattening and fixed particle constants. In the path without shaders,
 * refresh_ring_shadow_table records each ring vertex's place in the planet's shadow cylinder and
 * caches it on the particle_ring by mode, head light and date. draw_ringed_planet_body draws the
 * flattened ellipsoid in three passes: lit surface, ring-shadow quads darkened by the ring texture
 * where light rays from them cross the ring plane, then additive ambient.
 */
#include "surface/ring_shading.h"

#include <GL/glew.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/shader_programs.h"
#include "gfx/shared_meshes.h"
#include "script/switches.h"
#include "solar/particle_ring.h"
#include "solar/ring_textures.h"
#include "surface/shader_uniforms.h"

namespace {

constexpr float RING_SHADOW_OPACITY = 1;  // the ring texture's alpha carries the rings' own

void set_particle_constants(unsigned program) {
    const struct {
        const char* name;
        float value;
    } constants[] = {{"w0", 0.83f},    {"K", 2.28f},    {"g", -0.4f},      {"g2", 0.16f}, {"B_0S", 0.27f},
                     {"h_sh", 0.012f}, {"B_0C", 0.82f}, {"h_cb", 0.0025f}, {"I_F0", 0.7f}};
    for (const auto& [name, value] : constants) glUniform1f(uniform_location(program, name), value);
}

// nv is the body's third axis in world coordinates, the normal of the ring plane, so mu0 is the
// cosine between it and the direction the light travels.
void set_ring_geometry(unsigned program, const body_shading& body) {
    set_mvp_uniform(program);
    const vector3<double> lv = body.light, nv = body.mpw.column(2);
    set_uniform3(program, "lv", lv);
    set_uniform3(program, "nv", nv);
    const double mu0 = dot(lv, nv);
    glUniform1f(uniform_location(program, "mu0"), float(mu0));
    // The planet's shadow is that of the flattened body: stretch the light's polar part.
    vector3<double> lvs = lv + nv * (mu0 * (1 / (1 - body.flattening) - 1));
    // Only the part along nv grows, by 1 / (1 - flattening): with flattening 0.1 and mu0 0.5 it
    // goes from 0.5 to about 0.556 before normalising. A zero vector is left as it is.
    if (const double n = lvs.norm(); n > 0) lvs = lvs / n;
    set_uniform3(program, "lvs", lvs);
    set_uniform3(program, "pos0", body.dir);
    glUniform1f(uniform_location(program, "Rn"), float(body.ratio));
    glUniform1f(uniform_location(program, "R2"), float(body.ratio * body.ratio));
    float m[9];
    for (int k = 0; k < 9; ++k) m[k] = float(body.mpw.m[k]);
    glUniformMatrix3fv(uniform_location(program, "Mpw"), 1, GL_TRUE, m);
}

struct trig_tables {
    std::array<float, 361> cos_deg, sin_deg;
    trig_tables() {
        for (int k = 0; k <= 360; ++k) {
            cos_deg[size_t(k)] = std::cos(float(k * M_PI / 180));
            sin_deg[size_t(k)] = std::sin(float(k * M_PI / 180));
        }
    }
};

const trig_tables& trig() {
    static const trig_tables tables;
    return tables;
}

struct body_point {
    vector3<float> p, n;
};

// Unit-sphere point at whole-degree colatitude col and longitude lon, squashed along z by 1 - f.
// The normal is the ellipsoid's gradient (x, y, z / (1 - f)^2) normalised, so f = 0 gives n = p.
body_point ellipsoid_point(int col, int lon, float f) {
    const trig_tables& t = trig();
    const float sc = t.sin_deg[size_t(col)], cc = t.cos_deg[size_t(col)];
    const vector3<float> p{t.cos_deg[size_t(lon)] * sc, t.sin_deg[size_t(lon)] * sc, (1 - f) * cc};
    vector3<float> n{p.x, p.y, p.z / ((1 - f) * (1 - f))};
    if (const float k = n.norm(); k > 0) n = n / k;
    return {p, n};
}

void draw_ellipsoid_bands(int step, float f, bool lit) {
    for (int col = 0; col < 180; col += step) {
        const int next = std::min(col + step, 180);
        glBegin(GL_TRIANGLE_STRIP);
        for (int lon = 0; lon <= 360; lon += step) {
            const float u = std::min(1.0f, float(lon) / 360);
            for (const int c : {col, next}) {
                const body_point b = ellipsoid_point(c, lon, f);
                if (lit) glNormal3f(b.n.x, b.n.y, b.n.z);
                glTexCoord2f(u, 1 - float(c) / 180);
                glVertex3f(b.p.x, b.p.y, b.p.z);
            }
        }
        glEnd();
    }
}

// A corner of a body quad carried along the light onto the ring plane.
struct shadow_corner {
    vector3<float> p;
    float t = 0;  // ring plane beyond the corner toward the light when > 0
    float s = 0;  // ring texture coordinate where the ray crosses the plane
};

// 0 at the inner radius and 1 at the outer: with inner 1.2 and outer 2.4, a crossing 1.8 from the
// axis gives 0.5.
float ring_coordinate(const vector3<float>& p, float t, const vector3<float>& to_sun, float inner,
                      float outer) {
    const vector3<float> q = p + to_sun * t;
    return (std::hypot(q.x, q.y) - inner) / (outer - inner);
}

shadow_corner shadow_corner_of(const vector3<float>& p, const vector3<float>& to_sun, float inner,
                               float outer) {
    // t solves p.z + t * to_sun.z = 0. With the Sun in the ring plane there is no crossing, and -1
    // marks the corner as not under the ring.
    shadow_corner c{p, to_sun.z != 0 ? -p.z / to_sun.z : -1, 0};
    c.s = ring_coordinate(p, c.t, to_sun, inner, outer);
    return c;
}

// Corners are filled as (col, lon), (next, lon), (col, lon2), (next, lon2), so these pairs are the
// quad's sides and (0, 3), (1, 2) its diagonals.
constexpr std::array<std::pair<int, int>, 4> QUAD_EDGES = {{{0, 1}, {0, 2}, {1, 3}, {2, 3}}};

// Corners behind the ring plane moved to where the plane meets their edge, corners past the outer
// edge moved to it; false when nothing of the quad lies under the ring.
bool clip_shadow_quad(shadow_corner c[4], const vector3<float>& to_sun, float inner, float outer) {
    bool any = false;
    for (int k = 0; k < 4; ++k) any = any || c[k].t > 0;
    if (!any) return false;
    for (const auto& [a, b] : QUAD_EDGES) {
        shadow_corner &x = c[a], &y = c[b];
        if ((x.t > 0) == (y.t > 0)) continue;
        shadow_corner& out = x.t > 0 ? y : x;
        const shadow_corner& in = x.t > 0 ? x : y;
        // Linear in t along the edge: in.t 0.3 and out.t -0.1 give k 0.75, where t reaches 0.
        const float k = in.t / (in.t - out.t);
        out = shadow_corner_of(in.p + (out.p - in.p) * k, to_sun, inner, outer);
        out.t = 0;
    }
    for (const auto& [a, b] : QUAD_EDGES) {
        shadow_corner &x = c[a], &y = c[b];
        // A corner past 1.1 is pulled back only when its edge partner is inside the outer edge.
        // Corners between 1 and 1.1 stay, and CLAMP_TO_EDGE gives them the edge texel.
        shadow_corner* in = x.s < 1 && y.s > 1.1f ? &x : y.s < 1 && x.s > 1.1f ? &y : nullptr;
        if (!in) continue;
        shadow_corner& out = in == &x ? y : x;
        const float k = (1 - in->s) / (out.s - in->s);
        out.p = in->p + (out.p - in->p) * k;
        out.t = in->t + (out.t - in->t) * k;
        out.s = 1;
    }
    bool all_out = true, all_in = true;
    for (int k = 0; k < 4; ++k) {
        all_out = all_out && c[k].s > 1;
        all_in = all_in && c[k].s < 0;
    }
    return !all_out && !all_in;
}

// A cell is skipped when no corner's normal faces the Sun. The strip order 0, 1, 2, 3 gives
// triangles (0, 1, 2) and (1, 2, 3) covering the cell. Vertices stay on the body surface, and s
// picks the ring texel that darkens them.
void draw_ring_shadow_pass(int step, float f, const vector3<float>& to_sun, const particle_ring& ring) {
    for (int col = 0; col < 180; col += step) {
        const int next = std::min(col + step, 180);
        for (int lon = 0; lon < 360; lon += step) {
            const int lon2 = std::min(lon + step, 360);
            const body_point b[4] = {ellipsoid_point(col, lon, f), ellipsoid_point(next, lon, f),
                                     ellipsoid_point(col, lon2, f), ellipsoid_point(next, lon2, f)};
            bool lit = false;
            for (const body_point& k : b) lit = lit || dot(k.n, to_sun) > 0;
            if (!lit) continue;
            shadow_corner c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = shadow_corner_of(b[k].p, to_sun, ring.inner_radius, ring.outer_radius);
            if (!clip_shadow_quad(c, to_sun, ring.inner_radius, ring.outer_radius)) continue;
            glBegin(GL_TRIANGLE_STRIP);
            for (const shadow_corner& k : c) {
                glTexCoord2f(k.s, 0);
                glVertex3f(k.p.x, k.p.y, k.p.z);
            }
            glEnd();
        }
    }
}

}  // namespace

bool draw_rings_shader(const body_shading& body, bool body_near, const float light_color[3]) {
    const unsigned program = ring_program;
    if (!program) return false;
    glUseProgram(program);
    ring_vertex_array.bind();
    set_ring_geometry(program, body);
    set_particle_constants(program);
    glUniform1f(uniform_location(program, "amb"), global_settings.lighting.ambient);
    glUniform1i(uniform_location(program, "bPlanetariumMode"), body.planetarium ? 1 : 0);
    if (body.planetarium) glUniform1i(uniform_location(program, "bPlntNear"), body_near ? 1 : 0);
    glUniform3f(uniform_location(program, "col0"), light_color[0], light_color[1], light_color[2]);
    glUniform1i(uniform_location(program, "Tex"), 0);
    glUniform1i(uniform_location(program, "Tau"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_1D, ring_color_texture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_1D, ring_tau_texture);
    // The byte offset is 2 bytes per GL_UNSIGNED_SHORT index times the indices of the earlier
    // strips, so strip 3 starts at 6 * RING_BAND_STRIP_INDICES bytes.
    for (int i = 0; i < RING_BAND_RINGS - 1; ++i)
        glDrawElements(
            GL_TRIANGLE_STRIP, RING_BAND_STRIP_INDICES, GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(2 * RING_BAND_STRIP_INDICES * i)));
    glActiveTexture(GL_TEXTURE0);
    gl_vertex_array::unbind();
    glUseProgram(0);
    return true;
}

bool refresh_ring_shadow_table(particle_ring& ring, int main_mode, bool head_light, double julian_date,
                               const matrix3<double>& mpw, const vector3<double>& light, double flattening) {
    // The light direction follows from the date, so it takes no part in the key.
    if (!head_light && ring.shadow_cache_key == main_mode && ring.shadow_cache_head_light == 0 &&
        ring.shadow_cache_time == julian_date)
        return false;
    // A stored head-light flag of 1 makes the next call with the head light off recompute, because
    // the last table came from a head-light call.
    ring.shadow_cache_key = main_mode;
    ring.shadow_cache_head_light = head_light ? 1 : 0;
    ring.shadow_cache_time = julian_date;
    // mpw is taken as a rotation, so its transpose brings the light into the body frame. Dividing
    // z by 1 - flattening is the stretch that makes the flattened body a unit sphere, whose shadow
    // is the cylinder of radius 1 along l.
    vector3<double> l = mpw.transposed() * light;
    l.z /= 1 - flattening;
    if (const double n = l.norm(); n > 0) l = l / n;
    for (int k = 0; k < RING_VERTICES; ++k) {
        const vector3<float>& v = ring.vertices[size_t(k)];
        const vector3<double> p{v.x, v.y, v.z};
        const double t = dot(l, p);
        // When t >= 0, the value is 1 minus the vertex's distance from the shadow axis: 0.6 from
        // the axis gives 0.4 (shaded), and 1.5 gives -0.5 (lit).
        ring.shadow[size_t(k)] = t < 0 ? -1.0f : float(1 - (p - l * t).norm());
    }
    for (int k = 0; k + 1 < RING_RADII; ++k)
        for (int j = 0; j + 1 < RING_ANGLES; ++j) {
            int shaded = 0;
            for (const int q : {ring_vertex_index(k, j), ring_vertex_index(k + 1, j),
                                ring_vertex_index(k, j + 1), ring_vertex_index(k + 1, j + 1)})
                shaded += ring.shadow[size_t(q)] > 0;
            // The quad's flag is stored under its first vertex's index. It is set when one to
            // three corners are shaded; 0 or 4 means the quad lies wholly outside or inside the
            // shadow.
            ring.split[size_t(ring_vertex_index(k, j))] = shaded != 0 && shaded != 4;
        }
    return true;
}

void update_ring_shadow_table(particle_ring& ring, const kvl_draw_struct& view, const body_shading& body) {
    refresh_ring_shadow_table(ring, view.main_mode, is_switch_on(SWITCH_HEAD_LIGHT), view.julian_date,
                              body.mpw, body.light, body.flattening);
}

int ringed_planet_step(double s2, double l2) {
    if (l2 - s2 <= 0) return 0;
    return ringed_planet_step_of_angle(std::atan(std::sqrt(s2 / l2)));
}

// Smaller angles give coarser steps: b 0.001 gives d 196 and 60 degrees, b 0.01 gives 19 and 15, b
// 0.039 gives 5 and 4, b 0.05 gives 3 and 3. Every result divides 180 and 360, so bands end at the
// poles and strips close at 360.
int ringed_planet_step_of_angle(double b) {
    if (b >= 0.7853982) return 2;
    const int d = int(0.19634954 / b);
    if (d > 85) return 60;
    if (d > 45) return 45;
    if (d > 30) return 30;
    if (d > 20) return 20;
    if (d > 15) return 15;
    if (d > 10) return 10;
    if (d > 5) return 5;
    if (d == 5) return 4;
    return 3;
}

bool draw_ringed_planet_body(const body_shading& body, const particle_ring& ring, unsigned texture) {
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const int step = ringed_planet_step(m[0] * m[0] + m[1] * m[1] + m[2] * m[2],
                                        m[12] * m[12] + m[13] * m[13] + m[14] * m[14]);
    if (step == 0) return true;
    const float f = float(body.flattening), amb = global_settings.lighting.ambient;
    const vector3<double> l = body.mpw.transposed() * -body.light;
    const vector3<float> to_sun{float(l.x), float(l.y), float(l.z)};
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glDisable(GL_BLEND);
    const GLfloat black[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    const vector3<float> c = texture ? vector3<float>{1, 1, 1} : body.color;
    glColor4f(c.x, c.y, c.z, 1);
    draw_ellipsoid_bands(step, f, true);

    // The second pass reuses the first pass's vertices. The offset pulls it toward the eye so it
    // wins the depth test, and the depth mask keeps it from writing depth.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    glDepthMask(GL_FALSE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, GLuint(ring.texture));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glColor4f(0, 0, 0, RING_SHADOW_OPACITY);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_ring_shadow_pass(step, f, to_sun, ring);

    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    if (texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glColor3f(amb, amb, amb);
    } else {
        glDisable(GL_TEXTURE_2D);
        glColor3f(c.x * amb, c.y * amb, c.z * amb);
    }
    // The unlit ambient colour is added after the shadow, so ring shadows darken only the direct
    // light. The offset is still on, so this pass also passes the depth test against the first.
    glBlendFunc(GL_ONE, GL_ONE);
    draw_ellipsoid_bands(step, f, false);

    const GLfloat ambient[4] = {amb, amb, amb, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHTING);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return true;
}

#pragma once
// The GLSL 1.40 planet sources: a unit-sphere mesh placed, flattened and rotated by uniforms.
namespace glsl {

// The flattened sphere point r (az = polar over equatorial axis), its place relative to the eye and
// the texture coordinate; the clip position of the planetarium view is the direction alone.
inline constexpr char planet_vs_common[] = R"glsl(
in vec3 VertexPosition;
in vec2 VertexTexCoord;
uniform mat4 MVP;
uniform float az;
uniform float tex_u_shift;
uniform float Rn;
uniform int bPlanetariumMode;
uniform vec3 pos0;
uniform mat3 Mpw;
out vec3 pos;
out vec2 TexCoord;
vec3 place_planet_vertex() {
    vec3 r = vec3(VertexPosition.xy, az * VertexPosition.z);
    pos = Rn * (Mpw * r) + pos0;
    TexCoord = VertexTexCoord + vec2(tex_u_shift, 0.0);
    gl_Position = bPlanetariumMode == 1 ? MVP * vec4(normalize(pos), 1.0) : MVP * vec4(r, 1.0);
    return r;
}
// The normal of the flattened sphere, in world axes.
vec3 planet_normal() {
    return normalize(Mpw * vec3(VertexPosition.xy, VertexPosition.z / az));
}
)glsl";

// At the poles the tangent is the rotated x axis rather than a zero vector.
inline constexpr char planet_vs_main[] = R"glsl(
out vec3 nv;
out vec3 tv;
void main() {
    place_planet_vertex();
    nv = planet_normal();
    vec3 p = VertexPosition;
    tv = p.x == 0.0 && p.y == 0.0 ? Mpw * vec3(1.0, 0.0, 0.0) : normalize(Mpw * vec3(-p.y, p.x, 0.0));
}
)glsl";

inline constexpr char planet_ring_shadow_vs_main[] = R"glsl(
out vec3 ev0;
out vec3 nr;
void main() {
    place_planet_vertex();
    ev0 = bPlanetariumMode == 1 ? -normalize(pos) : -pos;
    nr = planet_normal();
}
)glsl";

inline constexpr char planet_fs_inputs[] = R"glsl(
in vec3 pos;
in vec2 TexCoord;
in vec3 nv;
in vec3 tv;
uniform sampler2D Tex;
uniform vec3 col0;
uniform vec3 col_sky;
)glsl";

inline constexpr char planet_plain_normal[] = R"glsl(
vec3 shading_normal() { return normalize(nv); }
)glsl";

inline constexpr char planet_mapped_normal[] = R"glsl(
uniform sampler2D NormalMap;
vec3 shading_normal() { return normal_from_map(NormalMap, TexCoord, nv, tv, false); }
)glsl";

// "lv" is the direction in which the light travels. The sky colour is added after encoding.
inline constexpr char planet_fs_main[] = R"glsl(
uniform vec3 lv;
uniform float amb;
void main() {
    planetarium_cut(pos);
    float F = max(-dot(lv, shading_normal()), 0.0);
    vec3 c = encode(decode(texture(Tex, TexCoord).rgb) * (F + amb) * col0) + col_sky;
    gl_FragColor = vec4(c, 1.0);
}
)glsl";

inline constexpr char planet_hapke_fs_main[] = R"glsl(
void main() {
    planetarium_cut(pos);
    vec3 v = -normalize(pos);
    float r = HAPKE_BRIGHTNESS * hapke_reflectance(shading_normal(), v, dot(s, v));
    vec3 c = encode(decode(texture(Tex, TexCoord).rgb) * (r + amb) * col0) + col_sky;
    gl_FragColor = vec4(c, 1.0);
}
)glsl";

// The ring's shadow: the ray from the point toward the light meets the ring plane t units away, at
// squared distance d2 from the centre; "Tau" holds the optical depth divided by 5 across the ring.
inline constexpr char planet_ring_shadow_fs[] = R"glsl(
in vec3 pos;
in vec2 TexCoord;
in vec3 ev0;
in vec3 nr;
uniform sampler2D Tex;
uniform sampler1D Tau;
uniform vec3 nv_ring, lv, col0, col_sky, pos0, tau0, tau_max;
uniform float amb, mu_ring, dp_ln, R1_sqr, R2_sqr, R1, DR;
void main() {
    planetarium_cut(pos);
    vec3 ev = normalize(ev0);
    vec3 n = normalize(nr);
    vec3 q = pos - pos0;
    float t = dot(q, nv_ring) / dp_ln;
    float d2 = t * t - 2.0 * t * dot(lv, q) + dot(q, q);
    float mu0 = -dot(lv, n);
    vec3 base = decode(texture(Tex, TexCoord).rgb);
    float F = max(mu0, 0.0);
    vec3 colour = base * amb;
    if (F > 0.0) {
        if (t > 0.0 && R1_sqr < d2 && d2 < R2_sqr) {
            float u = (sqrt(d2) - R1) / DR;
            F *= exp(-5.0 * texture(Tau, u).r / mu_ring);
        }
        float mu = dot(ev, n);
        if (mu > 0.0) {
            float cs = dot(lv, ev);
            vec3 tau = min(tau0 / mu0, tau_max);
            vec3 FR = (1.0 + cs * cs) * (1.0 - exp(-tau)) / (mu0 + mu);
            colour = base * ((1.0 + FR) * F + amb);
        } else {
            colour = base * (F + amb);
        }
    }
    gl_FragColor = vec4(encode(colour * col0) + col_sky, 1.0);
}
)glsl";

}  // namespace glsl

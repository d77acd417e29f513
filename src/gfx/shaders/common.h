#pragma once
// GLSL pieces shared by several fragment sources. The sources are assembled in shader_sources.cpp.
namespace glsl {

inline constexpr char version_130[] = "#version 130\n";
inline constexpr char version_140[] = "#version 140\n";

// Per-component sRGB conversions, both clamping to [0, 1] first.
inline constexpr char srgb_conversions[] = R"glsl(
float decode_component(float v) {
    v = clamp(v, 0.0, 1.0);
    return v <= 0.04045 ? 0.077399 * v : pow((v + 0.055) * 0.94787, 2.4);
}
float encode_component(float v) {
    v = clamp(v, 0.0, 1.0);
    return v < 0.0031308 ? 12.92 * v : 1.055 * pow(v, 0.416667) - 0.055;
}
vec3 decode(vec3 c) { return vec3(decode_component(c.r), decode_component(c.g), decode_component(c.b)); }
vec3 encode(vec3 c) { return vec3(encode_component(c.r), encode_component(c.g), encode_component(c.b)); }
)glsl";

// The pieces of the particle photometry that the surface law and the ring law have in common.
inline constexpr char photometry[] = R"glsl(
// tan(g / 2) from cos g by the half-angle identity: no acos, and large but finite at g = pi, where
// tan of the rounded half angle would change sign.
float tan_half_angle(float cos_g) {
    cos_g = clamp(cos_g, -1.0, 1.0);
    return sqrt((1.0 - cos_g) / max(1.0 + cos_g, 1e-12));
}
// Henyey-Greenstein lobe of asymmetry `asym` (its square given too).
float henyey_greenstein(float asym, float asym_sqr, float cos_g) {
    return (1.0 - asym_sqr) / pow(1.0 + 2.0 * asym * cos_g + asym_sqr, 1.5);
}
// Coherent-backscatter shape 0.5 (1 + (1 - exp(-c)) / c) / (1 + c)^2; the quotient tends to
// 1 - c / 2 as c goes to 0, where the float difference would be all rounding.
float coherent_backscatter(float c) {
    float quotient = c < 1e-3 ? 1.0 - 0.5 * c : (1.0 - exp(-c)) / c;
    return 0.5 * (1.0 + quotient) / ((1.0 + c) * (1.0 + c));
}
)glsl";

// Every planet fragment source: the planetarium view draws only the near half of the body.
inline constexpr char planetarium_cut[] = R"glsl(
uniform int bPlanetariumMode;
uniform float pos0_norm2;
void planetarium_cut(vec3 p) {
    if (bPlanetariumMode == 1 && dot(p, p) > pos0_norm2) discard;
}
)glsl";

// The shading normal from a tangent-space normal map; the model sources make the bitangent a unit
// vector, the planet sources take the cross product as it comes.
inline constexpr char normal_from_map[] = R"glsl(
vec3 normal_from_map(sampler2D map, vec2 st, vec3 nv, vec3 tv, bool unit_bitangent) {
    vec3 nr = normalize(nv);
    vec3 tg = normalize(tv);
    vec3 bv = cross(nr, tg);
    if (unit_bitangent) bv = normalize(bv);
    vec3 m = normalize(2.0 * texture(map, st).rgb - 1.0);
    return normalize(m.x * tg + m.y * bv + m.z * nr);
}
)glsl";

}  // namespace glsl

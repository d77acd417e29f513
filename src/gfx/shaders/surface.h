#pragma once
// The GLSL 1.30 surface and Moon sources. Their vertex stages read the fixed-function vertex inputs
// and matrices, so they run only in a compatibility context.
namespace glsl {

// pos0 = body centre relative to the eye, Rn = radius, Mpw = body-to-world rotation.
inline constexpr char surface_vs_body[] = R"glsl(
uniform vec3 pos0;
uniform float Rn;
uniform mat3 Mpw;
out vec3 pos;
out vec3 nv;
void surface_vertex() {
    pos = Rn * (Mpw * gl_Vertex.xyz) + pos0;
    gl_Position = ftransform();
    nv = normalize(Mpw * gl_Normal);
}
)glsl";

inline constexpr char surface_vs_main[] = R"glsl(
out vec2 uv;
void main() {
    surface_vertex();
    uv = gl_MultiTexCoord0.st;
}
)glsl";

inline constexpr char surface_color_vs_main[] = R"glsl(
out vec3 col0;
void main() {
    surface_vertex();
    col0 = gl_Color.rgb;
}
)glsl";

// "Rc" is part of the program's interface although nothing reads it.
inline constexpr char moon_sky_vs[] = R"glsl(
uniform vec3 pos0;
uniform vec3 ez;
uniform float Rc;
out vec3 pos;
out vec3 nv;
out vec3 tv;
out vec2 uv;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * vec4(normalize(gl_Vertex.xyz), 1.0);
    pos = gl_Vertex.xyz;
    nv = normalize(gl_Vertex.xyz - pos0);
    vec3 w = cross(ez, nv);
    tv = length(w) < 0.01 ? ez : normalize(w);
    uv = gl_MultiTexCoord0.st;
}
)glsl";

inline constexpr char hapke_textured_fs_main[] = R"glsl(
in vec3 pos;
in vec3 nv;
in vec2 uv;
uniform sampler2D Tex;
void main() {
    vec3 v = -normalize(pos);
    float r = HAPKE_BRIGHTNESS * hapke_reflectance(normalize(nv), v, dot(s, v));
    gl_FragColor = vec4(encode(decode(texture(Tex, uv).rgb) * (r + amb)), 1.0);
}
)glsl";

inline constexpr char hapke_vertex_color_fs_main[] = R"glsl(
in vec3 pos;
in vec3 nv;
in vec3 col0;
void main() {
    vec3 v = -normalize(pos);
    float r = HAPKE_BRIGHTNESS * hapke_reflectance(normalize(nv), v, dot(s, v));
    gl_FragColor = vec4(encode(decode(col0) * (r + amb)), 1.0);
}
)glsl";

// The Moon's colour: the sky colour is added before encoding here, unlike the planet sources. Each
// fragment casts its rays at the sphere of the Moon itself (centre pos0, radius moon_radius, in the
// units of the sky sphere), so the shading does not depend on the mesh. While the disc is small on
// the screen a fragment averages 4 x 4 rays over its pixel: a crescent thinner than a pixel then
// lights the pixels it crosses by the share of them it covers, as a camera would record it, instead
// of being missed by the rays through the pixels' centres. The share of rays that meet the Moon is
// the fragment's alpha, so the pixels on the limb, which a rim beyond the disc reaches, let the sky
// behind show through, unless the light they gather is brighter than white.
inline constexpr char moon_sky_colour[] = R"glsl(
in vec3 pos;
in vec3 nv;
in vec3 tv;
in vec2 uv;
uniform sampler2D Tex;
uniform vec3 col0;
uniform vec3 sky_col;
uniform vec3 pos0;
uniform vec3 ez;
uniform float moon_radius;
vec3 shading_normal(vec3 n);
// False for a ray past the limb.
bool moon_radiance(vec3 albedo, vec3 d, out vec3 colour) {
    float c = dot(pos0, d);
    float h = c * c - dot(pos0, pos0) + moon_radius * moon_radius;
    if (h < 0.0) return false;
    vec3 n = normalize(d * (c - sqrt(h)) - pos0);
    vec3 v = -d;
    float r = HAPKE_BRIGHTNESS * 0.7 * hapke_reflectance(shading_normal(n), v, clamp(dot(s, v), -0.999, 0.999));
    colour = albedo * (r * col0 + amb) + sky_col;
    return true;
}
vec4 moon_colour() {
    vec3 albedo = decode(texture(Tex, uv).rgb);
    vec3 d = normalize(pos);
    vec3 dx = dFdx(d);
    vec3 dy = dFdy(d);
    float pixel = max(length(dx), length(dy));
    int k = moon_radius < 24.0 * pixel ? 4 : 1;
    vec3 sum = vec3(0.0);
    float hits = 0.0;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j) {
            vec2 o = (vec2(float(i), float(j)) + 0.5) / float(k) - 0.5;
            vec3 colour;
            if (moon_radiance(albedo, normalize(d + o.x * dx + o.y * dy), colour)) {
                sum += colour;
                hits += 1.0;
            }
        }
    if (hits == 0.0) discard;
    // Light beyond white spreads over the pixel, as on a camera's sensor: a bright crescent thinner
    // than a pixel fills it. Each colour clips at white on its own.
    vec3 mean = sum / hits;
    float over = max(1.0, max(mean.r, max(mean.g, mean.b)));
    return vec4(encode(mean), min(1.0, over * hits / float(k * k)));
}
)glsl";

// The normal map's texel, one per fragment, tilts the sphere's normal of every ray.
inline constexpr char hapke_normal_map_sky_fs_main[] = R"glsl(
uniform sampler2D NormalMap;
vec3 map_normal;
vec3 shading_normal(vec3 n) {
    vec3 w = cross(ez, n);
    vec3 t = length(w) < 0.01 ? ez : normalize(w);
    return normalize(map_normal.x * t + map_normal.y * cross(n, t) + map_normal.z * n);
}
void main() {
    map_normal = normalize(2.0 * texture(NormalMap, uv).rgb - 1.0);
    gl_FragColor = moon_colour();
}
)glsl";

// A Moon without a normal map is shaded by the sphere's own normal: the map's texture unit would
// read black, a normal pointing into the Moon that lights the limb away from the Sun.
inline constexpr char hapke_sky_fs_main[] = R"glsl(
vec3 shading_normal(vec3 n) {
    return n;
}
void main() {
    gl_FragColor = moon_colour();
}
)glsl";

}  // namespace glsl

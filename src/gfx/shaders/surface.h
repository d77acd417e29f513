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

// The Moon's colour at normal n: the sky colour is added before encoding here, unlike the planet
// sources.
inline constexpr char moon_sky_colour[] = R"glsl(
in vec3 pos;
in vec3 nv;
in vec3 tv;
in vec2 uv;
uniform sampler2D Tex;
uniform vec3 col0;
uniform vec3 sky_col;
vec4 moon_colour(vec3 n) {
    vec3 v = -normalize(pos);
    float r = HAPKE_BRIGHTNESS * 0.7 * hapke_reflectance(n, v, clamp(dot(s, v), -0.999, 0.999));
    return vec4(encode(decode(texture(Tex, uv).rgb) * (r * col0 + amb) + sky_col), 1.0);
}
)glsl";

inline constexpr char hapke_normal_map_sky_fs_main[] = R"glsl(
uniform sampler2D NormalMap;
void main() {
    gl_FragColor = moon_colour(normal_from_map(NormalMap, uv, nv, tv, false));
}
)glsl";

// A Moon without a normal map is shaded by the sphere's own normal: the map's texture unit would
// read black, a normal pointing into the Moon that lights the limb away from the Sun.
inline constexpr char hapke_sky_fs_main[] = R"glsl(
void main() {
    gl_FragColor = moon_colour(normalize(nv));
}
)glsl";

}  // namespace glsl

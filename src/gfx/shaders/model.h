/*
 * Supplies the GLSL 1.40 pieces of the model programs and of the flat quad. Every model vertex
 * main calls place_model_vertex, and the textured and tangent pieces add the TexCoord and tv
 * outputs that fragment pieces read by the same names. Each fragment main picks a normal,
 * interpolated or from TexNormal, and diffuse and specular colours, from Tex and TexSpc or the Kd
 * and Ks uniforms, and passes them to model_colour.
 */
#pragma once
// The GLSL 1.40 model sources (Phong lighting in eye space) and the flat textured quad.
namespace glsl {

// pos is the eye-space position model_colour uses for the view direction; the normal is normalized
// here and again per fragment, since interpolation shortens it.
inline constexpr char model_vs_inputs[] = R"glsl(
in vec3 VertexPosition;
in vec3 VertexNormal;
uniform mat4 MV;
uniform mat4 MVP;
uniform mat3 N;
out vec3 pos;
out vec3 nv;
void place_model_vertex() {
    pos = (MV * vec4(VertexPosition, 1.0)).xyz;
    gl_Position = MVP * vec4(VertexPosition, 1.0);
    nv = normalize(N * VertexNormal);
}
)glsl";

inline constexpr char model_vs_textured[] = R"glsl(
in vec2 VertexTexCoord;
out vec2 TexCoord;
)glsl";

inline constexpr char model_vs_tangent[] = R"glsl(
in vec3 VertexTangent;
out vec3 tv;
)glsl";

// The tangent goes through the same matrix N as the normal; normal_from_map completes the frame
// with their cross product.
inline constexpr char model_tangent_vs_main[] = R"glsl(
void main() {
    place_model_vertex();
    TexCoord = VertexTexCoord;
    tv = normalize(N * VertexTangent);
}
)glsl";

inline constexpr char model_vs_main[] = R"glsl(
void main() {
    place_model_vertex();
    TexCoord = VertexTexCoord;
}
)glsl";

inline constexpr char model_plain_vs_main[] = R"glsl(
void main() { place_model_vertex(); }
)glsl";

// "s" points toward the light in eye space. x^0 is 1 also at x = 0, where pow has no value.
inline constexpr char model_lighting[] = R"glsl(
in vec3 pos;
in vec3 nv;
uniform vec3 s;
uniform float Ns;
uniform float amb;
vec3 model_colour(vec3 n, vec3 Kd, vec3 Ks) {
    float lit = dot(s, n);
    vec3 rv = 2.0 * lit * n - s;
    vec3 v = normalize(-pos);
    float highlight = max(dot(rv, v), 0.0);
    vec3 spec = lit > 0.0 ? Ks * (Ns > 0.0 ? pow(highlight, Ns) : 1.0) : vec3(0.0);
    return (max(lit, 0.0) + amb) * Kd + spec;
}
)glsl";

inline constexpr char model_fs_texture_inputs[] = R"glsl(
in vec2 TexCoord;
)glsl";

inline constexpr char model_fs_tangent_inputs[] = R"glsl(
in vec3 tv;
uniform sampler2D TexNormal;
)glsl";

inline constexpr char model_maps_fs_main[] = R"glsl(
uniform sampler2D Tex;
uniform sampler2D TexSpc;
void main() {
    vec3 n = normal_from_map(TexNormal, TexCoord, nv, tv, true);
    gl_FragColor = vec4(model_colour(n, texture(Tex, TexCoord).rgb, texture(TexSpc, TexCoord).rgb), 1.0);
}
)glsl";

inline constexpr char model_specular_fs_main[] = R"glsl(
uniform sampler2D Tex;
uniform sampler2D TexSpc;
void main() {
    vec3 n = normalize(nv);
    gl_FragColor = vec4(model_colour(n, texture(Tex, TexCoord).rgb, texture(TexSpc, TexCoord).rgb), 1.0);
}
)glsl";

inline constexpr char model_normal_map_fs_main[] = R"glsl(
uniform vec3 Kd;
uniform vec3 Ks;
void main() {
    vec3 n = normal_from_map(TexNormal, TexCoord, nv, tv, true);
    gl_FragColor = vec4(model_colour(n, Kd, Ks), 1.0);
}
)glsl";

// model_colour adds ambient to the clamped diffuse term: with lit = 0.5 and amb = 0.1 the colour
// is 0.6 Kd plus the highlight; a face turned away, lit ≤ 0, gets 0.1 Kd and no highlight.
inline constexpr char model_plain_fs_main[] = R"glsl(
uniform vec3 Kd;
uniform vec3 Ks;
void main() { gl_FragColor = vec4(model_colour(normalize(nv), Kd, Ks), 1.0); }
)glsl";

// Scale applies after the offset, then each axis its own factor: vertex x = 1 with offset 0.5,
// scale 0.5 and scl_x = 2 lands at clip x = 2 * 0.5 * 1.5 = 1.5. z is dropped.
inline constexpr char quad_vs[] = R"glsl(
in vec3 VertexPosition;
in vec2 VertexTexCoord;
uniform float scale;
uniform vec2 offset;
uniform float scl_x;
uniform float scl_y;
out vec2 TexCoord;
void main() {
    TexCoord = VertexTexCoord;
    vec2 p = scale * (VertexPosition.xy + offset);
    gl_Position = vec4(scl_x * p.x, scl_y * p.y, 0.0, 1.0);
}
)glsl";

// The output alpha is always 1; the texture's alpha is not read.
inline constexpr char quad_fs[] = R"glsl(
in vec2 TexCoord;
uniform sampler2D Tex;
void main() { gl_FragColor = vec4(texture(Tex, TexCoord).rgb, 1.0); }
)glsl";

}  // namespace glsl

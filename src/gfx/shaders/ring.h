#pragma once
// The GLSL 1.40 ring sources: the ring band lit as a layer of particles, with the planet's shadow.
namespace glsl {

inline constexpr char ring_vs[] = R"glsl(
in vec3 VertexPosition;
in float VertexTexCoord;
uniform mat4 MVP;
uniform int bPlanetariumMode;
uniform float Rn;
uniform vec3 pos0;
uniform mat3 Mpw;
out float TexCoord;
out vec3 pos;
out vec3 ev0;
void main() {
    TexCoord = VertexTexCoord;
    pos = Rn * (Mpw * VertexPosition) + pos0;
    if (bPlanetariumMode == 1) {
        ev0 = -normalize(pos);
        gl_Position = MVP * vec4(normalize(pos), 1.0);
    } else {
        ev0 = -pos;
        gl_Position = MVP * vec4(VertexPosition, 1.0);
    }
}
)glsl";

// "Tex" holds linear colours, so it is read without decoding; "Tau" the optical depth divided by 5.
// The rings are drawn in a far and a near pass around the planet in the planetarium view.
inline constexpr char ring_particle_fs_main[] = R"glsl(
in float TexCoord;
in vec3 pos;
in vec3 ev0;
uniform sampler1D Tex;
uniform sampler1D Tau;
uniform vec3 lv, nv, lvs, pos0, col0;
uniform float amb, mu0, R2, w0, K, g, g2, B_0S, h_sh, B_0C, h_cb, I_F0;
uniform int bPlanetariumMode, bPlntNear;

// Light between the two faces of the layer: (exp(-tau/m) - exp(-tau/m0)) / (m - m0), which tends to
// tau exp(-tau/m) / m^2 as m0 approaches m, where the difference would be all rounding.
float transmitted_fraction(float tau, float m, float m0) {
    if (abs(m - m0) < 1e-4) return tau * exp(-tau / m) / (m * m);
    return (exp(-tau / m) - exp(-tau / m0)) / (m - m0);
}

void main() {
    if (bPlanetariumMode == 1) {
        float d = length(pos);
        if ((bPlntNear == 1 && d > 1.0) || (bPlntNear == 0 && d < 1.0)) discard;
    }
    vec3 ev = normalize(ev0);
    float mu = dot(nv, ev);
    float tau = 5.0 * texture(Tau, TexCoord).r;
    vec3 q = pos - pos0;
    float dp = dot(q, -lvs);
    float fac = dp < 0.0 && dp * dp > dot(q, q) - R2 ? 0.0 : 1.0;
    vec3 c = texture(Tex, TexCoord).rgb;
    float cos_a = clamp(-dot(lv, ev), -1.0, 1.0);
    bool lit_face_seen = mu0 * mu <= 0.0;
    float m0 = abs(mu0);
    float m = abs(mu);
    float p = henyey_greenstein(g, g2, cos_a);
    float c1 = tan_half_angle(cos_a);
    float B_sh = 1.0 + B_0S / (1.0 + c1 / h_sh);
    float B_cb = 1.0 + B_0C * coherent_backscatter(max(c1 / h_cb, 0.001));
    float I = I_F0 * 0.25 * m0 * w0 * K * p * B_sh * B_cb;
    if (lit_face_seen) I *= (1.0 - exp(-tau * (1.0 / m + 1.0 / m0))) / (m + m0);
    else I *= transmitted_fraction(tau, m, m0);
    gl_FragColor = vec4(encode((fac * I + amb) * c * col0), 1.0 - exp(-tau / m));
}
)glsl";

}  // namespace glsl

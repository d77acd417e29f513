/*
 * Supplies a GLSL piece computing a Hapke-type reflectance from uniforms set per draw.
 * hapke_reflectance takes the incidence and emission cosines from s, v and the normal, then
 * multiplies an opposition surge B, a two-lobe Henyey-Greenstein phase P weighted by f, a
 * coherent-backscatter term Xi, a multiple-scattering term M from approximate H functions in gm,
 * and the roughness shadowing S. It calls the glsl::photometry helpers, so that piece must be
 * pasted earlier.
 */
#pragma once
// The Hapke-type surface law of the surface, Moon and planet Hapke sources: r before the brightness
// factor the caller applies. Needs glsl::photometry.
namespace glsl {

// hsh_inv and hcb_inv multiply tan(g/2), so larger values narrow their peaks. At zero phase t is
// 0, so B equals B0 and coherent_backscatter(0) takes its small-argument branch, 0.5 * 2 / 1 = 1,
// giving Xi = 0.36. The sines are floored at 0.01 so the cotangents stay finite, and cos_psi is
// clamped to ±0.99 so acos stays defined and fS's quotient finite.
inline constexpr char hapke_law[] = R"glsl(
uniform vec3 s;
uniform float C0, B0, hsh_inv, g1, g1_sqr, g2, g2_sqr, f, hcb_inv, gm, a1, a2, a3, a4, amb;

const float PI = 3.14159265359;
// The product 3 * 2 * 2 * 1.7.
const float HAPKE_BRIGHTNESS = 20.4;

// Macroscopic roughness: the shadowing factor S at incidence mu0, emission mu and phase cos_g.
float roughness_shadowing(float mu0, float mu, float cos_g) {
    float sin_i = max(sqrt(1.0 - mu0 * mu0), 0.01);
    float sin_e = max(sqrt(1.0 - mu * mu), 0.01);
    float cot_i = mu0 / sin_i;
    float cot_e = mu / sin_e;
    float d1 = exp(-a3 * cot_i * cot_i);
    float d2 = exp(-a4 * cot_i);
    float d3 = exp(-a3 * cot_e * cot_e);
    float d4 = exp(-a4 * cot_e);
    float cos_psi = clamp((cos_g - mu0 * mu) / (sin_i * sin_e), -0.99, 0.99);
    float psi = acos(cos_psi);
    float fS = exp(-2.0 * sqrt((1.0 - cos_psi) / (1.0 + cos_psi)));
    float e1 = 0.5 * d1 * (1.0 - cos_psi);
    float e2 = d2 * psi / PI;
    float e3 = 0.5 * d3 * (1.0 - cos_psi);
    float e4 = d4 * psi / PI;
    if (mu0 > mu) {
        float mu_e = a1 * (mu + a2 * sin_e * (d3 - e1) / (2.0 - d4 - e2));
        float mu0_0 = a1 * (mu0 + a2 * sin_i * d3 / (2.0 - d4));
        float mu_0 = a1 * (mu + a2 * sin_e * d3 / (2.0 - d4));
        return (mu_e * mu0 / (mu_0 * mu0_0)) * a1 / (1.0 - fS + a1 * fS * mu0 / mu0_0);
    }
    float mu_e = a1 * (mu + a2 * sin_e * (cos_psi * d1 + e3) / (2.0 - d2 - e4));
    float mu0_0 = a1 * (mu0 + a2 * sin_i * d1 / (2.0 - d2));
    float mu_0 = a1 * (mu + a2 * sin_e * d1 / (2.0 - d2));
    return (mu_e * mu0 / (mu_0 * mu0_0)) * a1 / (1.0 - fS + a1 * fS * mu / mu_0);
}

// Reflectance of a surface of normal n lit from s and seen from v (v = toward the eye), phase
// cosine cos_g. Unlit points give 0, and so does mu0 + mu = 0, where the law has no value.
float hapke_reflectance(vec3 n, vec3 v, float cos_g) {
    float mu0 = clamp(dot(s, n), -1.0, 1.0);
    float mu = clamp(dot(v, n), -1.0, 1.0);
    if (mu0 < 0.0 || mu0 + mu == 0.0) return 0.0;
    float t = tan_half_angle(cos_g);
    float B = B0 / (1.0 + hsh_inv * t);
    float P = (1.0 - f) * henyey_greenstein(g1, g1_sqr, cos_g) + f * henyey_greenstein(g2, g2_sqr, cos_g);
    float Xi = 0.36 * coherent_backscatter(hcb_inv * t);
    float H0 = (1.0 + 2.0 * mu0) / (1.0 + 2.0 * gm * mu0);
    float H = (1.0 + 2.0 * mu) / (1.0 + 2.0 * gm * mu);
    float M = H0 * H - 1.0;
    float S = roughness_shadowing(mu0, mu, cos_g);
    return C0 * (mu0 / (mu0 + mu)) * ((1.0 + B) * P + M) * (1.0 + Xi) * S;
}
)glsl";

}  // namespace glsl

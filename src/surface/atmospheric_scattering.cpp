/*
 * Computes Rayleigh light scattered once along a view ray by marching samples through an
 * exponential density. air_span clips the ray to the outer sphere and the ground, and the caller
 * cuts out the planet's cylindrical night shadow, leaving one or two lit segments for calc_ray.
 * calc_ray sums density along the ray and, at each sample, along the path to the Sun, then applies
 * the phase factor. The attenuation and path-extinction functions sample density along a straight
 * segment and exponentiate the optical depth. calc_sun_glint chains the specular point, two
 * attenuations and the Fresnel reflectance of water.
 */
#include "surface/atmospheric_scattering.h"

#include <algorithm>
#include <cmath>

#include "core/approx_exp.h"
#include "core/constants.h"
#include "surface/shadow_geometry.h"

namespace {

// 3 / (16 pi) with pi to ten digits, as the stored colours were tuned with it.
constexpr double PHASE = 0.059683103651667756;

double sigma_of_nm(float nm) {
    const float lambda = nm * 1e-9f;
    // λ is in metres, and the fourth power is taken in float.
    return rayleigh_k / double(std::pow(lambda, 4.0f));
}

vector3<float> scaled(const vector3<float>& c, double f) {
    return {float(c.x * f), float(c.y * f), float(c.z * f)};
}

struct ray_span {
    double start = 0, end = 0;
    bool hit = false;
};

// The part of the ray inside the air and above the ground; hit false when it misses or lies behind.
ray_span air_span(double Rp, double Ra, const vector3<double>& pos, const vector3<double>& dir) {
    // With unit dir, the sphere crossings are at -t ± √(Ra² + u).
    const double t = dot(dir, pos), u = t * t - pos.norm2();
    // No real root, or only a tangent: the ray misses the air.
    if (Ra * Ra + u <= 0) return {};
    const double root = std::sqrt(Ra * Ra + u), far = root - t;
    if (far <= 0) return {};
    // Starts at the eye (0) when the eye is already inside the air.
    ray_span s{std::max(0.0, -(t + root)), far, true};
    if (u + Rp * Rp >= 0) {
        const double g = std::sqrt(u + Rp * Rp), hit = -(t + g);
        // If the ground's near crossing lies at or after the start, the span ends there.
        if (g - t > s.start && s.start <= hit) s.end = std::min(hit, far);
    }
    return s;
}

}  // namespace

const double scatter_sigma[3] = {sigma_of_nm(700), sigma_of_nm(546.1f), sigma_of_nm(435.8f)};
const double extinction_sigma[3] = {sigma_of_nm(650), sigma_of_nm(546.1f), sigma_of_nm(460)};

vector3<float> calc_ray(double Rp, double Ra, double H, const vector3<double>& pos,
                        const vector3<double>& dir, const vector3<double>& sun, double k0, double k1,
                        double k2, double t0, double t1, int n) {
    if (n <= 0) return {};
    // step spaces n samples that include both ends, while view_depth weights the density sum. For
    // example, t0 = 0, t1 = 90 and n = 10 give step 10 and view_depth 9.
    const double step = n > 1 ? (t1 - t0) / (n - 1) : 0, view_depth = (t1 - t0) / n;
    // Positions are in scale heights, so the density ratio is exp(-(|P| - R/H)).
    const double rh = Rp / H, ah = Ra / H;
    vector3<double> P = (pos + dir * t0) * (1 / H);
    const vector3<double> advance = dir * (step / H);
    double A = 0;
    float acc[3] = {0, 0, 0};
    const double k[3] = {k0, k1, k2};
    for (int j = 0; j < n; ++j) {
        // The Sun path gets i + 1 samples, falling from n + 1 at the first view sample to 2 at the
        // last.
        const int i = n - j;
        const double rho = approx_exp_neg(P.norm() - rh);
        A += rho;
        const double ps = dot(P, sun);
        // The distance from P to the top of the air toward the Sun, in scale heights; the root is
        // clamped at zero.
        const double s = std::sqrt(std::max(0.0, ps * ps - P.norm2() + ah * ah)) - ps;
        double B = 0;
        for (int m = 0; m <= i; ++m) B += approx_exp_neg((P + sun * (s * m / i)).norm() - rh);
        // The column density, relative to N0, along the view ray so far plus the mean density
        // toward the Sun times that path's length in metres; k[c] times it is the optical depth.
        const double tau = A * view_depth + B * s * H / (i + 1);
        // Adds the local density times the transmittance for each colour.
        for (int c = 0; c < 3; ++c) acc[c] = float(acc[c] + rho * approx_exp_neg(k[c] * tau));
        P = P + advance;
    }
    const double fstep = float(step);
    return {float(acc[0] * k0 * fstep), float(acc[1] * k1 * fstep), float(acc[2] * k2 * fstep)};
}

vector3<float> inline_calc_scattered_light_intensity(double R, double Ra, double N0, double H, double I,
                                                     const vector3<double>& pos, const vector3<double>& dir,
                                                     const vector3<double>& sun, int n) {
    // The ground and the shadow cylinder use 0.9999 R.
    const double Rp = 0.9999 * R;
    ray_span s = air_span(Rp, Ra, pos, dir);
    if (!s.hit || n < 2) return {};
    // The night side: a cylinder of radius Rp behind the planet along the Sun's direction.
    const vector3<double> p = pos - sun * dot(pos, sun), d = dir - sun * dot(dir, sun);
    const double h = dot(d, p), g = dot(d, d), D = h * h - g * (dot(p, p) - Rp * Rp);
    double end1 = s.end, start2 = 0;
    bool second = false;
    // g > 0 excludes rays parallel to the Sun.
    if (D > 0 && g > 0) {
        const double t_in = -(h + std::sqrt(D)) / g, t_out = (std::sqrt(D) - h) / g;
        if (t_out > s.start) {
            // The span starts inside the cylinder on the night side: light begins at t_out, or the
            // ray is wholly dark.
            if (s.start >= t_in && dot(pos + dir * s.start, sun) < 0) {
                if (t_out >= s.end) return {};
                s.start = t_out;
            } else if (s.start < t_in && dot(pos + dir * t_in, sun) < 0 && t_in < s.end) {
                end1 = t_in;
                second = t_out < s.end;
                start2 = t_out;
            }
        }
    }
    const double k0 = scatter_sigma[0] * N0, k1 = scatter_sigma[1] * N0, k2 = scatter_sigma[2] * N0;
    vector3<float> c = calc_ray(Rp, Ra, H, pos, dir, sun, k0, k1, k2, s.start, end1, n);
    if (second) c = c + calc_ray(Rp, Ra, H, pos, dir, sun, k0, k1, k2, start2, s.end, n);
    const double cos_theta = -dot(sun, dir);
    // Rayleigh phase factor (1 + cos²θ) · 3/(16π), with θ measured between the Sun's direction and
    // the reversed ray.
    return scaled(c, (1 + cos_theta * cos_theta) * PHASE * I);
}

vector3<float> calc_scattered_light(float R, float Ra, float N0, float H, float I, const vector3<float>& pos,
                                    const vector3<float>& dir, const vector3<float>& sun, int n) {
    auto wide = [](const vector3<float>& v) { return vector3<double>{v.x, v.y, v.z}; };
    return inline_calc_scattered_light_intensity(R, Ra, N0, H, I, wide(pos), wide(dir), wide(sun), n);
}

vector3<float> calc_atmosphere_attenuation(double R, double Ra, double H, const vector3<double>& from,
                                           const vector3<double>& to, double k0, double k1, double k2,
                                           int n) {
    const double L = (to - from).norm();
    // A zero or NaN length, or fewer than two samples, transmits everything.
    if (!(L > 0) || n < 2) return {1, 1, 1};
    const vector3<double> e = (to - from) * (1 / L);
    const double t = dot(from, e), u = t * t + Ra * Ra - from.norm2();
    // The line misses the sphere of radius Ra.
    if (u <= 0) return {1, 1, 1};
    const double near = -(t + std::sqrt(u)), far = std::sqrt(u) - t;
    if (near >= L || far <= 0) return {1, 1, 1};
    // n samples span the clipped part end to end; step = (end - start)/(n - 1).
    const double start = std::max(0.0, near), end = std::min(L, far), step = (end - start) / (n - 1);
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += approx_exp_neg((from + e * (start + k * step)).norm() / H - R / H);
    const double fstep = float(step);
    return {float(std::exp(-k0 * sum * fstep)), float(std::exp(-k1 * sum * fstep)),
            float(std::exp(-k2 * sum * fstep))};
}

vector3<float> calc_path_extinction(float r0, float Ra, float N0, float H, float I, const vector3<float>& pos,
                                    const vector3<float>& dir, int n) {
    if (n < 2) return {I, I, I};
    const double w = dot(pos, dir);
    // The distance to the top along dir, taking |pos| as r0, divided into n - 1 steps.
    const double step = (std::sqrt(std::max(0.0, w * w + double(Ra) * Ra - double(r0) * r0)) - w) / (n - 1);
    const vector3<double> p{pos.x, pos.y, pos.z}, d{dir.x, dir.y, dir.z};
    double sum = 0;
    for (int k = 0; k < n; ++k) sum += approx_exp_neg((p + d * (k * step)).norm() / H - double(r0) / H);
    const double fstep = float(step);
    vector3<float> out;
    float* c[3] = {&out.x, &out.y, &out.z};
    for (int i = 0; i < 3; ++i) *c[i] = float(std::exp(-(extinction_sigma[i] * N0 * sum * fstep))) * I;
    return out;
}

float water_reflectance(float cos_i) {
    constexpr float eta = 0.7520902f, eta2 = 0.5656397f;
    // Snell's law with eta2 = eta², giving cos_t from sin_t² = eta² sin_i².
    const float cos_t = std::sqrt(std::max(0.0f, 1 - (1 - cos_i * cos_i) * eta2));
    const float rs = (eta * cos_i - cos_t) / (eta * cos_i + cos_t);
    const float rp = (cos_i - eta * cos_t) / (cos_i + eta * cos_t);
    // The mean of the s- and p-polarised reflectances, for unpolarised light.
    return (rs * rs + rp * rp) * 0.5f;
}

vector3<float> calc_sun_glint(const vector3<double>& eye, const vector3<double>& centre,
                              const vector3<double>& sun, double R, double q, double H, double N0, double I,
                              int n) {
    // R in kilometres times KM_IN_PC_EXACT gives the radius in the scene's parsec units.
    const double r_scene = R / 1000 * KM_IN_PC_EXACT;
    if ((eye - centre).norm() <= r_scene) return {};
    const vector3<double> glint = specular_point(eye, centre, r_scene, sun);
    // Positions are made relative to the centre and converted to metres, matching R and H.
    const vector3<double> s = (sun - centre) * PC_IN_M, g = (glint - centre) * PC_IN_M,
                          e = (eye - centre) * PC_IN_M;
    const double k0 = scatter_sigma[0] * N0, k1 = scatter_sigma[1] * N0, k2 = scatter_sigma[2] * N0;
    // Transmittance from the Sun to the glint point and from there to the eye, through air whose
    // top is at R + qH.
    const vector3<float> ts = calc_atmosphere_attenuation(R, R + q * H, H, s, g, k0, k1, k2, n);
    const vector3<float> te = calc_atmosphere_attenuation(R, R + q * H, H, g, e, k0, k1, k2, n);
    const float f = water_reflectance(float(dot(g.normalized(), s.normalized()))) * float(I);
    return {ts.x * te.x * f, ts.y * te.y * f, ts.z * te.z * f};
}

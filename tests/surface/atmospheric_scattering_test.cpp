// Single scattering against a plain quadrature with the exact exponential, the night-side shadow, the
// transmittance and the constants the colours rest on.
#include <gtest/gtest.h>

#include <cmath>

#include "core/approx_exp.h"
#include "core/constants.h"
#include "surface/atmospheric_scattering.h"

namespace {

// Lengths are in metres; the top of the air lies 20 scale heights up, so RA = 6371e3 + 160e3 =
// 6531e3.
constexpr double R = 6371e3, H = 8000, N0 = 2.69e25, RA = R + 20 * H;
constexpr double PHASE = 0.059683103651667756;

using v3 = vector3<double>;

// Density relative to the base radius rp: 1 at rp, e^-1 ≈ 0.37 one scale height (8000) above it.
double density(const v3& x, double rp) {
    return std::exp(-(x.norm() - rp) / H);
}

// Optical depth (per unit k) from x to the top of the air toward the Sun.
double sun_depth(const v3& x, const v3& sun, double rp) {
    // len is the positive root of |x + sun·t| = RA for a unit sun vector, t = -b + sqrt(b² − |x|²
    // + RA²); the max(0, …) keeps the root real for a line that misses the sphere.
    const double b = dot(x, sun), len = std::sqrt(std::max(0.0, b * b - x.norm2() + RA * RA)) - b;
    const int steps = 400;
    double sum = 0;
    for (int i = 0; i < steps; ++i) sum += density(x + sun * ((i + 0.5) * len / steps), rp);
    return sum * len / steps;
}

// Light scattered once toward pos from [t0, t1] of the ray, channel c, by fine midpoint steps.
double reference(const v3& pos, const v3& dir, const v3& sun, double t0, double t1, int c) {
    // k is the channel's coefficient at the base density; cos_t is the cosine between the
    // sunlight's direction of travel (−sun) and the ray.
    const double rp = 0.9999 * R, k = scatter_sigma[c] * N0, cos_t = -dot(sun, dir);
    const int steps = 4000;
    const double dt = (t1 - t0) / steps;
    double view = 0, sum = 0;
    for (int i = 0; i < steps; ++i) {
        const v3 x = pos + dir * (t0 + (i + 0.5) * dt);
        const double rho = density(x, rp);
        // The view depth is advanced by half a step before the sample and half after, so each
        // midpoint sample is dimmed by the air up to its own position.
        view += rho * dt * 0.5;
        sum += rho * std::exp(-k * (view + sun_depth(x, sun, rp))) * dt;
        view += rho * dt * 0.5;
    }
    // The phase factor is taken outside the sum because a straight ray and a fixed Sun give one
    // scattering angle for every sample.
    return k * sum * (1 + cos_t * cos_t) * PHASE;
}

vector3<float> scatter(const v3& pos, const v3& dir, const v3& sun, int n = 22) {
    return inline_calc_scattered_light_intensity(R, RA, N0, H, 1, pos, dir, sun, n);
}

TEST(Scattering, RaysAgreeWithAFineQuadrature) {
    const v3 sun = v3{1, 0, 1}.normalized();
    struct row {
        const char* name;
        v3 pos, dir;
        double t0, t1;  // the expected lit segment
    };
    const double down_alt = 5000, up_alt = 10;
    // The downward ray ends at 0.9999 R, the radius the reference uses as rp: 5000 + 637.1 m of
    // path. The slant ray runs at height R + 20 km along x from −2RA, so it crosses the air sphere
    // at 2RA ∓ sqrt(RA² − z²).
    const row rows[] = {
        {"looking up", {0, 0, R + up_alt}, {0, 0, 1}, 0, RA - R - up_alt},
        {"looking down", {0, 0, R + down_alt}, {0, 0, -1}, 0, R + down_alt - 0.9999 * R},
        {"slant from space",
         {-RA * 2, 0, R + 20e3},
         {1, 0, 0},
         2 * RA - std::sqrt(RA * RA - (R + 20e3) * (R + 20e3)),
         2 * RA + std::sqrt(RA * RA - (R + 20e3) * (R + 20e3))},
    };
    for (const row& r : rows) {
        // Enough samples that the integral, not the coarse spacing the drawers accept, is checked.
        const vector3<float> got = scatter(r.pos, r.dir, sun, 2000);
        const float channels[3] = {got.x, got.y, got.z};
        for (int c = 0; c < 3; ++c) {
            const double want = reference(r.pos, r.dir, sun, r.t0, r.t1, c);
            // A 3% tolerance for each channel against the reference.
            EXPECT_NEAR(channels[c], want, 0.03 * want) << r.name << " channel " << c;
        }
    }
}

TEST(Scattering, MissesAndAirBehindAreBlack) {
    // From 3R out, a ray along x misses the sphere and one along +z points away from it, leaving
    // all the air behind.
    const v3 sun{0, 0, 1}, far{0, 0, 3 * R};
    for (const v3& dir : {v3{1, 0, 0}, v3{0, 0, 1}}) {
        const vector3<float> c = scatter(far, dir, sun);
        EXPECT_EQ(c.x, 0);
        EXPECT_EQ(c.y, 0);
        EXPECT_EQ(c.z, 0);
    }
    EXPECT_EQ(scatter({0, 0, R + 10}, {0, 0, 1}, sun, 1).z, 0);  // too few samples
}

TEST(Scattering, BackAndForwardScatterTwiceTheRightAngle) {
    // A thin air, so that the Sun's path hardly dims it: only the phase differs.
    const v3 pos{0, 0, R + 10}, up{0, 0, 1};
    auto thin = [&](const v3& sun) {
        // N0 drops from 2.69e25 to 1e10, so extinction is negligible; then (1 + cos²) is 2 for the
        // Sun straight behind the eye and 1 at a right angle, giving the ratio 2.
        return inline_calc_scattered_light_intensity(R, RA, 1e10, H, 1, pos, up, sun, 22);
    };
    const vector3<float> back = thin({0, 0, 1}), side = thin({1, 0, 0});
    EXPECT_NEAR(back.z / side.z, 2, 1e-4);
    EXPECT_NEAR(back.x / side.x, 2, 1e-4);
}

TEST(Scattering, NightSideShadow) {
    const double rp = 0.9999 * R;
    // Wholly in the planet's shadow: exactly black.
    const vector3<float> dark = scatter({0, 0, -(R + 10)}, {1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(dark.x, 0);
    EXPECT_EQ(dark.z, 0);
    // Through the shadow and out again, past the night side near the terminator: two lit segments.
    const double y = rp - 1000, z = -1.5e5, x0 = -2e6;
    const v3 pos{x0, y, z}, dir{1, 0, 0}, sun{0, 0, 1};
    // half_air is the half chord through the air sphere and half_shadow the half chord through the
    // shadow cylinder x² + y² < rp². With t = x − x0, the lit parts are the two segments passed to
    // seg below.
    const double half_air = std::sqrt(RA * RA - y * y - z * z), half_shadow = std::sqrt(rp * rp - y * y);
    const double k[3] = {scatter_sigma[0] * N0, scatter_sigma[1] * N0, scatter_sigma[2] * N0};
    auto seg = [&](double a, double b) {
        return calc_ray(rp, RA, H, pos, dir, sun, k[0], k[1], k[2], a, b, 22);
    };
    const vector3<float> a = seg(-x0 - half_air, -x0 - half_shadow),
                         b = seg(-x0 + half_shadow, -x0 + half_air);
    const vector3<float> got = scatter(pos, dir, sun);
    // With the Sun along z and the ray along x, cos_t is 0, so the phase factor reduces to PHASE
    // and the whole result must be the sum of the two lit segments.
    EXPECT_NEAR(got.z, (a.z + b.z) * PHASE, 1e-5 * got.z);
    EXPECT_NEAR(got.x, (a.x + b.x) * PHASE, 1e-5 * got.x);
    EXPECT_GT(a.z, 0);
    EXPECT_GT(b.z, 0);
}

TEST(Transmittance, VerticalPathMatchesTheClosedForm) {
    const vector3<float> t =
        calc_path_extinction(float(R), float(RA), float(N0), float(H), 1, {0, 0, float(R)}, {0, 0, 1}, 4000);
    const float got[3] = {t.x, t.y, t.z};
    for (int c = 0; c < 3; ++c) {
        // The vertical column above R up to RA holds N0·H·(1 − e^−20) per unit area, and the
        // transmittance is e to minus that times the channel's extinction cross-section.
        const double want = std::exp(-extinction_sigma[c] * N0 * H * (1 - std::exp(-(RA - R) / H)));
        EXPECT_NEAR(got[c], want, 2e-3 * want) << c;
    }
}

TEST(Transmittance, EmptyOrOutsideSegmentsPassEverything) {
    const double k = scatter_sigma[2] * N0;
    const v3 p{0, 0, R + 100};
    // A zero-length segment and a segment 3R from the centre that never meets the air both give
    // exactly 1.
    for (const auto& [from, to] : {std::pair{p, p}, std::pair{v3{0, 0, 3 * R}, v3{R, 0, 3 * R}}}) {
        const vector3<float> t = calc_atmosphere_attenuation(R, RA, H, from, to, k, k, k, 30);
        EXPECT_EQ(t.x, 1);
        EXPECT_EQ(t.z, 1);
    }
    const vector3<float> through =
        calc_atmosphere_attenuation(R, RA, H, {0, 0, R + 10}, {0, 0, 3 * R}, k, k, k, 4000);
    // Measured from R + 10, the column to RA is H·(1 − e^(−(RA − R − 10)/H)) scaled by the density
    // there, e^(−10/H).
    EXPECT_NEAR(through.z, std::exp(-k * H * (1 - std::exp(-(RA - R - 10) / H)) * std::exp(-10 / H)), 0.01);
}

TEST(Scattering, ConstantsFollowFromTheRayleighLaw) {
    const double scatter_nm[3] = {700, 546.1, 435.8}, extinction_nm[3] = {650, 546.1, 460};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(scatter_sigma[c], rayleigh_k / std::pow(scatter_nm[c] * 1e-9, 4),
                    1e-5 * scatter_sigma[c]);
        EXPECT_NEAR(extinction_sigma[c], rayleigh_k / std::pow(extinction_nm[c] * 1e-9, 4),
                    1e-5 * extinction_sigma[c]);
    }
    // The absolute value is pinned as well, not only its ratio to the wavelength law.
    EXPECT_NEAR(scatter_sigma[2], 1.296068e-30, 1e-35);
    EXPECT_DOUBLE_EQ(approx_exp_neg(0), 1);
    // e^−1 is 0.367879, so this pins the approximation's own error of about 2.3e-4 at 1.
    EXPECT_NEAR(approx_exp_neg(1), 0.36811, 1e-5);
    EXPECT_NEAR(water_reflectance(1), 0.020, 0.001);
}

TEST(Glint, EyeInsideTheSphereSeesNone) {
    // Positions for calc_sun_glint are given in the units M_TO_PC converts to; the eye at half the
    // radius lies inside the sphere.
    const double r_pc = R * M_TO_PC;
    const vector3<float> c = calc_sun_glint({0, 0, r_pc * 0.5}, {0, 0, 0}, {0, 0, 1}, R, 10, H, N0, 1, 30);
    EXPECT_EQ(c.x, 0);
    const vector3<float> lit =
        calc_sun_glint({0, 0, r_pc * 3}, {0, 0, 0}, {0, 0, 1000 * r_pc}, R, 10, H, N0, 1, 30);
    EXPECT_GT(lit.x, 0.01f);
    EXPECT_LT(lit.x, 0.03f);
    EXPECT_GT(lit.x, lit.z);  // red survives the two passes through the air best
}

}  // namespace

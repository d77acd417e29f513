#include "surface/hapke_exposure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <vector>

namespace {

// The product 3 * 2 * 2 * 1.7 of the shaders.
constexpr double HAPKE_BRIGHTNESS = 20.4;
// The levels of the Moon's lit disc at quarter phase that a twentieth and half of it reach
// (hapke_disc_level), where the unscaled law shows its maria and highlands well.
constexpr double QUARTER_BRIGHT = 0.823, QUARTER_BODY = 0.22;
constexpr int DISC_GRID = 40;

double henyey_greenstein(double asym, double cos_g) {
    return (1 - asym * asym) / std::pow(1 + 2 * asym * cos_g + asym * asym, 1.5);
}

double coherent_backscatter(double c) {
    const double quotient = c < 1e-3 ? 1 - 0.5 * c : (1 - std::exp(-c)) / c;
    return 0.5 * (1 + quotient) / ((1 + c) * (1 + c));
}

double roughness_shadowing(const hapke_uniform_values& v, double mu0, double mu, double cos_g) {
    const double sin_i = std::max(std::sqrt(1 - mu0 * mu0), 0.01),
                 sin_e = std::max(std::sqrt(1 - mu * mu), 0.01);
    const double cot_i = mu0 / sin_i, cot_e = mu / sin_e;
    const double d1 = std::exp(-v.a3 * cot_i * cot_i), d2 = std::exp(-v.a4 * cot_i);
    const double d3 = std::exp(-v.a3 * cot_e * cot_e), d4 = std::exp(-v.a4 * cot_e);
    const double cos_psi = std::clamp((cos_g - mu0 * mu) / (sin_i * sin_e), -0.99, 0.99);
    const double psi = std::acos(cos_psi);
    const double f_s = std::exp(-2 * std::sqrt((1 - cos_psi) / (1 + cos_psi)));
    const double e1 = 0.5 * d1 * (1 - cos_psi), e2 = d2 * psi / M_PI;
    const double e3 = 0.5 * d3 * (1 - cos_psi), e4 = d4 * psi / M_PI;
    if (mu0 > mu) {
        const double mu_e = v.a1 * (mu + v.a2 * sin_e * (d3 - e1) / (2 - d4 - e2));
        const double mu0_0 = v.a1 * (mu0 + v.a2 * sin_i * d3 / (2 - d4));
        const double mu_0 = v.a1 * (mu + v.a2 * sin_e * d3 / (2 - d4));
        return (mu_e * mu0 / (mu_0 * mu0_0)) * v.a1 / (1 - f_s + v.a1 * f_s * mu0 / mu0_0);
    }
    const double mu_e = v.a1 * (mu + v.a2 * sin_e * (cos_psi * d1 + e3) / (2 - d2 - e4));
    const double mu0_0 = v.a1 * (mu0 + v.a2 * sin_i * d1 / (2 - d2));
    const double mu_0 = v.a1 * (mu + v.a2 * sin_e * d1 / (2 - d2));
    return (mu_e * mu0 / (mu_0 * mu0_0)) * v.a1 / (1 - f_s + v.a1 * f_s * mu / mu_0);
}

}  // namespace

double hapke_brightness(const hapke_uniform_values& v, double mu0, double mu, double cos_g) {
    mu0 = std::clamp(mu0, -1.0, 1.0);
    mu = std::clamp(mu, -1.0, 1.0);
    if (mu0 < 0 || mu <= 0) return 0;
    cos_g = std::clamp(cos_g, -1.0, 1.0);
    const double t = std::sqrt((1 - cos_g) / std::max(1 + cos_g, 1e-12));
    const double b = v.B0 / (1 + v.hsh_inv * t);
    const double p = (1 - v.f) * henyey_greenstein(v.g1, cos_g) + v.f * henyey_greenstein(v.g2, cos_g);
    const double xi = 0.36 * coherent_backscatter(v.hcb_inv * t);
    const double h0 = (1 + 2 * mu0) / (1 + 2 * v.gm * mu0), h = (1 + 2 * mu) / (1 + 2 * v.gm * mu);
    const double s = roughness_shadowing(v, mu0, mu, cos_g);
    return HAPKE_BRIGHTNESS * v.C0 * (mu0 / (mu0 + mu)) * ((1 + b) * p + h0 * h - 1) * (1 + xi) * s;
}

// The lit points of the disc seen straight on, on a grid across it.
double hapke_disc_level(const hapke_row& row, double cos_g, double share) {
    const hapke_uniform_values v = hapke_uniforms_of(row);
    cos_g = std::clamp(cos_g, -1.0, 1.0);
    const double sin_g = std::sqrt(1 - cos_g * cos_g);
    std::vector<double> lit;
    for (int i = 0; i < DISC_GRID; ++i)
        for (int j = 0; j < DISC_GRID; ++j) {
            const double x = (i + 0.5) / DISC_GRID * 2 - 1, y = (j + 0.5) / DISC_GRID * 2 - 1;
            if (x * x + y * y >= 1) continue;
            const double mu = std::sqrt(1 - x * x - y * y), mu0 = x * sin_g + mu * cos_g;
            if (mu0 > 0) lit.push_back(hapke_brightness(v, mu0, mu, cos_g));
        }
    if (lit.empty()) return 0;
    const auto at =
        lit.begin() + std::ptrdiff_t(std::lround(std::clamp(share, 0.0, 1.0) * double(lit.size() - 1)));
    std::nth_element(lit.begin(), at, lit.end());
    return *at;
}

namespace {

// Tabled by whole degrees of phase for each row, as the drawing asks for it every frame.
template <class Exposure>
double tabled_by_phase(std::map<const hapke_row*, std::vector<double>>& tables, const hapke_row& row,
                       double cos_g, Exposure exposure) {
    std::vector<double>& table = tables[&row];
    if (table.empty())
        for (int degrees = 0; degrees <= 180; ++degrees)
            table.push_back(exposure(std::cos(degrees * M_PI / 180), table));
    const double degrees = std::acos(std::clamp(cos_g, -1.0, 1.0)) * 180 / M_PI;
    const int below = std::min(179, int(degrees));
    const double t = degrees - below;
    return table[size_t(below)] * (1 - t) + table[size_t(below) + 1] * t;
}

}  // namespace

// Exposed for the bright part (the law's sharp peaks, at the limb and where the Sun stands behind
// the eye, light too few pixels to expose for), and no darker than the body of a crescent, which
// the law darkens toward the terminator, needs to stand out from the ambient light.
double hapke_exposure(const hapke_row& row, double cos_g) {
    static std::map<const hapke_row*, std::vector<double>> tables;
    return tabled_by_phase(tables, row, cos_g, [&row](double c, const std::vector<double>&) {
        const double bright = hapke_disc_level(row, c, 0.95), body = hapke_disc_level(row, c, 0.5);
        return bright > 0 && body > 0
                   ? std::clamp(std::max(QUARTER_BRIGHT / bright, QUARTER_BODY / body), 0.25, 4.0)
                   : 4.0;
    });
}

// A crescent thinner than the grid's spacing keeps the exposure of the last phase the grid saw lit.
double hapke_white_exposure(const hapke_row& row, double cos_g) {
    static std::map<const hapke_row*, std::vector<double>> tables;
    return tabled_by_phase(tables, row, cos_g, [&row](double c, const std::vector<double>& before) {
        const double bright = hapke_disc_level(row, c, 0.95);
        if (bright > 0) return 1 / bright;
        return before.empty() ? 1.0 : before.back();
    });
}

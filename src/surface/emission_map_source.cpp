#include "surface/emission_map_source.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "surface/atmospheric_scattering.h"

namespace {

constexpr double SCALE_HEIGHT = 8000, LAYERS = 20;

struct polar_band {
    double from = 0, to = 0;
};

// Above the shell, high up, nearly all the light comes from the narrow ring of directions between the
// horizon and the ray grazing the ground, through the long paths in the dense air below. Equal steps
// over the whole sphere hit or miss that ring by chance, shell by shell; each band gets its own steps.
std::array<polar_band, 3> polar_bands(double R, double r) {
    const double grazing = M_PI - std::asin(std::clamp(R / r, 0.0, 1.0));
    return {polar_band{0, M_PI / 2}, polar_band{M_PI / 2, grazing}, polar_band{grazing, M_PI}};
}

// The single-scattered light arriving at x from every direction, summed over the sphere.
vector3<double> light_from_all_directions(double R, double Ra, double N0, const vector3<double>& x,
                                          const vector3<double>& sun, const emmap_grid& g) {
    vector3<double> sum;
    const double d_azimuth = 2 * M_PI / g.azimuth_steps;
    for (const polar_band& band : polar_bands(R, x.norm())) {
        const double d_polar = (band.to - band.from) / g.polar_steps;
        if (!(d_polar > 0)) continue;
        for (int a = 0; a < g.polar_steps; ++a) {
            const double theta = band.from + (a + 0.5) * d_polar,
                         weight = std::sin(theta) * d_polar * d_azimuth;
            for (int b = 0; b < g.azimuth_steps; ++b) {
                const double phi = (b + 0.5) * d_azimuth;
                const vector3<double> w{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                        std::cos(theta)};
                const vector3<float> l =
                    inline_calc_scattered_light_intensity(R, Ra, N0, SCALE_HEIGHT, 1, x, w, sun, g.samples);
                sum = sum + vector3<double>{l.x, l.y, l.z} * weight;
            }
        }
    }
    return sum;
}

}  // namespace

emmap_table build_emmap_table(double radius_m, const emmap_grid& g) {
    emmap_table t;
    t.n = g.shells, t.m = g.angles;
    t.r_min = radius_m, t.r_max = radius_m + LAYERS * SCALE_HEIGHT;
    t.H_e = SCALE_HEIGHT, t.N_e = g.density;
    t.chi_max = g.chi_max_deg * M_PI / 180;
    t.S.resize(size_t(t.n) * size_t(t.m));
    t.axis.resize(size_t(t.n));
    for (int i = 0; i < t.n; ++i) {
        const double r = t.r_min + (t.r_max - t.r_min) * i / (t.n - 1);
        t.axis[size_t(i)] = r;
        // Scattered again toward any one direction: the Rayleigh phase averages to 1 / (4 pi).
        const double density = g.density * std::exp(-(r - t.r_min) / SCALE_HEIGHT) / (4 * M_PI);
        for (int j = 0; j < t.m; ++j) {
            const double chi = t.chi_max * j / (t.m - 1);
            const vector3<double> sun{std::sin(chi), 0, std::cos(chi)};
            const vector3<double> l =
                light_from_all_directions(t.r_min, t.r_max, g.density, {0, 0, r}, sun, g);
            t.S[size_t(i * t.m + j)] = {float(scatter_sigma[0] * density * l.x),
                                        float(scatter_sigma[1] * density * l.y),
                                        float(scatter_sigma[2] * density * l.z)};
        }
    }
    t.loaded = true;
    return t;
}

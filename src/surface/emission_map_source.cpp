#include "surface/emission_map_source.h"

#include <cmath>

#include "surface/atmospheric_scattering.h"

namespace {

constexpr double SCALE_HEIGHT = 8000, DENSITY = 2.69e25, LAYERS = 20;

// The single-scattered light arriving at x from every direction, summed over the sphere.
vector3<double> light_from_all_directions(double R, double Ra, const vector3<double>& x, const vector3<double>& sun,
                                          const emmap_grid& g) {
    vector3<double> sum;
    const double d_polar = M_PI / g.polar_steps, d_azimuth = 2 * M_PI / g.azimuth_steps;
    for (int a = 0; a < g.polar_steps; ++a) {
        const double theta = (a + 0.5) * d_polar, weight = std::sin(theta) * d_polar * d_azimuth;
        for (int b = 0; b < g.azimuth_steps; ++b) {
            const double phi = (b + 0.5) * d_azimuth;
            const vector3<double> w{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
            const vector3<float> l =
                inline_calc_scattered_light_intensity(R, Ra, DENSITY, SCALE_HEIGHT, 1, x, w, sun, g.samples);
            sum = sum + vector3<double>{l.x, l.y, l.z} * weight;
        }
    }
    return sum;
}

}  // namespace

emmap_table build_emmap_table(double radius_m, const emmap_grid& g) {
    emmap_table t;
    t.n = g.shells, t.m = g.angles;
    t.r_min = radius_m, t.r_max = radius_m + LAYERS * SCALE_HEIGHT;
    t.H_e = SCALE_HEIGHT, t.N_e = DENSITY;
    t.chi_max = g.chi_max_deg * M_PI / 180;
    t.S.resize(size_t(t.n) * size_t(t.m));
    t.axis.resize(size_t(t.n));
    for (int i = 0; i < t.n; ++i) {
        const double r = t.r_min + (t.r_max - t.r_min) * i / (t.n - 1);
        t.axis[size_t(i)] = r;
        // Scattered again toward any one direction: the Rayleigh phase averages to 1 / (4 pi).
        const double density = DENSITY * std::exp(-(r - t.r_min) / SCALE_HEIGHT) / (4 * M_PI);
        for (int j = 0; j < t.m; ++j) {
            const double chi = t.chi_max * j / (t.m - 1);
            const vector3<double> sun{std::sin(chi), 0, std::cos(chi)};
            const vector3<double> l = light_from_all_directions(t.r_min, t.r_max, {0, 0, r}, sun, g);
            t.S[size_t(i * t.m + j)] = {float(scatter_sigma[0] * density * l.x), float(scatter_sigma[1] * density * l.y),
                                        float(scatter_sigma[2] * density * l.z)};
        }
    }
    t.loaded = true;
    return t;
}

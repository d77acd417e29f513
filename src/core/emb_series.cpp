#include "core/emb_series.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/angle_units.h"
#include "core/kepler.h"

namespace {

constexpr double TWO_PI = 2 * std::numbers::pi;

double polynomial(const double* c, int count, double T) {
    double value = 0;
    for (int k = count; k-- > 0;) value = value * T + c[k];
    return value;
}

double terms_sum(const emb_element_series& series, double T) {
    double sum = 0;
    for (int j = 0; j < series.count; ++j) {
        const emb_term& term = series.terms[j];
        const double* B = term.argument;
        const double phi = T * (B[0] + T * (B[1] + T * (B[2] + T * B[3])));
        double C = 0, S = 0;
        for (int k = 5; k >= 0; --k) {
            C = C * T + term.amplitude[2 * k];
            S = S * T + term.amplitude[2 * k + 1];
        }
        sum += C * std::cos(phi) + S * std::sin(phi);
    }
    return sum;
}

double element(int i, double T) {
    return polynomial(emb_series[i].mean, 6, T) + terms_sum(emb_series[i], T);
}

}  // namespace

vector3<double> emb_position_series(double jd) {
    const double T = (jd - 2451545) / 365250;
    const double a = element(0, T);
    const double lambda_terms = std::fmod(terms_sum(emb_series[1], T) * RAD_PER_ARCSEC, TWO_PI);
    const double lambda = polynomial(emb_series[1].mean, 6, T) + lambda_terms;
    const double k = element(2, T), h = element(3, T), q = element(4, T), p = element(5, T);

    const double perihelion = std::atan2(h, k);
    const double inclination = 2 * std::acos(std::sqrt(1 - p * p - q * q));
    const double node = std::atan2(p, q);
    const double argument = std::fmod(perihelion - node, TWO_PI);
    const double e = std::sqrt(k * k + h * h);
    const vector3<double> in_plane = solve_kepler_elliptic(a, e, lambda - perihelion, 1e-12);
    return orbit_orientation(node, inclination, argument) * in_plane;
}

void dump_dea431_test() {
    FILE* out = std::fopen("DEA431_test.txt", "w");
    if (!out) return;
    for (double offset = -5478640; offset <= 5478640; offset += 365250) {
        const vector3<double> p = emb_position_series(2451545 + offset);
        const double x = p.x + 2.30766333394452e-7 * p.y - 1.00049401397869e-7 * p.z;
        const double y = -2.51521337759625e-7 * p.x + 0.917482132728575 * p.y - 0.397776992954296 * p.z;
        const double z = 0.397776992954309 * p.y + 0.917482132728604 * p.z;
        std::fprintf(out, "%10.1lf   %18.15lf  %18.15lf  %18.15lf\n", offset, x, y, z);
    }
    std::fclose(out);
}

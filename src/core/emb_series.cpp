/*
 * Evaluates the barycentre's six elements at T millennia, each as a mean polynomial plus periodic
 * terms. It then converts them into a Keplerian ellipse and solves it for the position in the
 * J2000 ecliptic. Time is clamped to the span of the series, and only the mean longitude keeps
 * advancing past it.
 */
#include "core/emb_series.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/angle_units.h"
#include "core/kepler.h"
#include "core/time_span.h"

namespace {

// The eccentricity from k and h passes 0.03 (distance outside 0.97 to 1.03 AU) at about -35,900 and
// +35,600 years and 1 near -68,700 and +66,000; the elements are held at +-35,000 years beyond.
constexpr double SPAN_MILLENNIA = 35;

double polynomial(const double* c, int count, double T) {
    double value = 0;
    // Horner's rule, with c[0] as the constant term.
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
        // The amplitudes interleave cosine and sine coefficients, so even indices build C and odd
        // ones build S, each by Horner's rule from T^5 down.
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
    const double T = (jd - JD_J2000) / DAYS_PER_JULIAN_MILLENNIUM;
    const double held = std::clamp(T, -SPAN_MILLENNIA, SPAN_MILLENNIA);
    const double a = element(0, held);
    // The periodic part is in arcseconds; reducing it modulo one turn keeps it within plus or
    // minus 2 pi.
    const double lambda_terms = std::fmod(terms_sum(emb_series[1], held) * RAD_PER_ARCSEC, TWO_PI);
    // Beyond the span the mean longitude runs on at the mean motion.
    const double lambda =
        polynomial(emb_series[1].mean, 6, held) + lambda_terms + emb_series[1].mean[1] * (T - held);
    const double k = element(2, held), h = element(3, held), q = element(4, held), p = element(5, held);

    const double perihelion = std::atan2(h, k);
    // This equals 2 asin of the length of (q, p), since that length is sin(i/2).
    const double inclination = 2 * std::acos(std::sqrt(1 - p * p - q * q));
    const double node = std::atan2(p, q);
    const double argument = std::fmod(perihelion - node, TWO_PI);
    const double e = std::sqrt(k * k + h * h);
    // The mean anomaly is the mean longitude less the longitude of perihelion.
    const vector3<double> in_plane = solve_kepler_elliptic(a, e, lambda - perihelion, 1e-12);
    return orbit_orientation(node, inclination, argument) * in_plane;
}

void dump_dea431_test() {
    FILE* out = std::fopen("DEA431_test.txt", "w");
    if (!out) return;
    // Samples every Julian millennium between the two day offsets and prints the offset and the
    // position after the fixed rotation below.
    for (double offset = -5478640; offset <= 5478640; offset += DAYS_PER_JULIAN_MILLENNIUM) {
        const vector3<double> p = emb_position_series(JD_J2000 + offset);
        const double x = p.x + 2.30766333394452e-7 * p.y - 1.00049401397869e-7 * p.z;
        const double y = -2.51521337759625e-7 * p.x + 0.917482132728575 * p.y - 0.397776992954296 * p.z;
        const double z = 0.397776992954309 * p.y + 0.917482132728604 * p.z;
        std::fprintf(out, "%10.1lf   %18.15lf  %18.15lf  %18.15lf\n", offset, x, y, z);
    }
    std::fclose(out);
}

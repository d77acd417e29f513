/*
 * Computes the geocentric Moon as a chain of four functions, each calling the one before it: the
 * LEA-406 tables are summed into ecliptic longitude, latitude and distance of date, then the
 * resulting vector is rotated to the equator of date, back to J2000 by the transposed precession
 * matrix, and finally to the J2000 ecliptic. Each function derives T from its own JD, so there is
 * no shared state and no required call order.
 */
#include "core/moon_series.h"

#include <cmath>
#include <cstdio>

#include "core/angle_units.h"
#include "core/constants.h"
#include "core/frame_rotations.h"
#include "core/time_span.h"

namespace {

double millennia_from_j2000(double jd) {
    return (jd - JD_J2000) / DAYS_PER_JULIAN_MILLENNIUM;
}

// The argument is evaluated in Horner form. At T = 0 (JD 2451545.0) phi is just a[0] and each term
// reduces to A0 f(p0 + a[0]). The T and T^2 parts are skipped when their amplitude is zero, which
// only saves trig calls.
template <int N>
double series_sum(const lea406_term (&terms)[N], double T, bool cosine) {
    const double T2 = T * T;
    double sum = 0;
    for (const lea406_term& term : terms) {
        const double* a = term.argument;
        const double phi = a[0] + T * (a[1] + T * (a[2] + T * (a[3] + T * a[4])));
        auto f = [cosine](double x) { return cosine ? std::cos(x) : std::sin(x); };
        sum += term.amplitude[0] * f(term.phase[0] + phi);
        if (term.amplitude[1] != 0) sum += term.amplitude[1] * T * f(term.phase[1] + phi);
        if (term.amplitude[2] != 0) sum += term.amplitude[2] * T2 * f(term.phase[2] + phi);
    }
    return sum;
}

}  // namespace

vector3<double> lea406_moon_series(double jd) {
    const double T = millennia_from_j2000(jd);
    const double r = series_sum(moon_distance_terms, T, true);
    // The constant is already in radians; the polynomial in arcseconds is converted before the two
    // are added.
    const double mean_longitude =
        3.8103442781531904 +
        (17325643723.047 * T - 527.9 * T * T + 6.665 * T * T * T - 0.5522 * T * T * T * T) * RAD_PER_ARCSEC;
    // fmod keeps the sign of its first argument, so a negative longitude stays negative; the cos
    // and sin below do not care.
    const double lambda =
        std::fmod(mean_longitude + series_sum(moon_longitude_terms, T, false) * RAD_PER_ARCSEC, TWO_PI);
    const double beta = std::fmod(series_sum(moon_latitude_terms, T, false) * RAD_PER_ARCSEC, TWO_PI);
    // The distance r from the cosine series scales the unit direction, so the vector is in km with
    // x toward the equinox of date.
    return {r * std::cos(beta) * std::cos(lambda), r * std::cos(beta) * std::sin(lambda), r * std::sin(beta)};
}

// Mean obliquity of date of Simon et al. (1994), T in millennia.
vector3<double> moon_equatorial_of_date(double jd) {
    const double T = millennia_from_j2000(jd);
    const double epsilon =
        OBLIQUITY_J2000_SIMON1994 +
        T * (-468.0927 + T * (-0.0152 + T * (1.9989 + T * (-0.0051 - 0.0025 * T)))) * RAD_PER_ARCSEC;
    // This rotation about the equinox direction by the obliquity turns the ecliptic of date into
    // the equator of date.
    return frame_r1(-epsilon) * lea406_moon_series(jd);
}

// Precession angles of Simon et al. (1994) in arcseconds, T in millennia; P^T takes the date to J2000.
vector3<double> moon_position_j2000(double jd) {
    const double T = millennia_from_j2000(jd);
    // All three angles are polynomials multiplied by T, so they vanish at J2000.
    const double zeta =
        (23060.9097 + T * (30.2226 + T * (18.0183 + T * (-0.0583 + T * (-0.0285 - 0.0002 * T))))) * T;
    const double z =
        (23060.9097 + T * (109.527 + T * (18.2667 + T * (-0.2821 + T * (-0.0301 - 0.0001 * T))))) * T;
    const double theta =
        (20042.0207 + T * (-42.6566 + T * (-41.8238 + T * (-0.0731 + T * (-0.0127 + 0.0004 * T))))) * T;
    // A x B applies B first, so R3(-zeta) acts first, then R2(theta), then R3(-z).
    const matrix3<double> precession =
        frame_r3(-z * RAD_PER_ARCSEC) * frame_r2(theta * RAD_PER_ARCSEC) * frame_r3(-zeta * RAD_PER_ARCSEC);
    // The transpose of a rotation is its inverse, so this undoes precession, taking the date back
    // to J2000.
    return precession.transposed() * moon_equatorial_of_date(jd);
}

vector3<double> moon_position_ecliptic(double jd) {
    return frame_r1(OBLIQUITY_J2000_SIMON1994) * moon_position_j2000(jd);
}

void dump_lea406_test() {
    // If the file cannot be opened, the function silently writes nothing.
    FILE* out = std::fopen("LEA_406b_test.txt", "w");
    if (!out) return;
    // There are eleven rows: steps k = 0..10 reach 2816793.5, which is still below 2816797.5. That
    // last step is clamped to 2816787.5 on the next line.
    for (double jd = 625673.5; jd < 2816797.5; jd += 219112) {
        const double t = jd < 2816787.5 ? jd : 2816787.5;
        const vector3<double> p = moon_position_j2000(t);
        std::fprintf(out, "%17.8lf  %17.5lf  %17.5lf  %17.5lf\n", t, p.x, p.y, p.z);
    }
    std::fclose(out);
}

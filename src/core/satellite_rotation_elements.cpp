/*
 * Computes the north pole's right ascension and declination and the prime meridian W, in degrees,
 * for the Moon and twelve other satellites at a JD(TT). Each model combines constants, terms
 * linear in d (from days_from_j2000) or in t (d in Julian centuries), and sine or cosine terms of
 * moving arguments. satellite_rotation_elements computes d and t once and picks the model by type,
 * which is the index of the body's key in SATELLITE_ROTATION_KEYS. Angles come back unreduced, so
 * W grows far past 360.
 */
#include "core/angle_units.h"
#include "core/rotation_elements.h"
#include "core/time_span.h"

// A key's position in this array is the type number the switch below takes, so both orders must
// stay matched; for example, Mimas is 7 and Triton 11.
const char* const SATELLITE_ROTATION_KEYS[SATELLITE_ROTATION_TYPES] = {
    "SAT_E_MOON",     "SAT_M_PHOBOS",   "SAT_M_DEIMOS", "SAT_J_IO",        "SAT_J_EUROPA",
    "SAT_J_GANUMEDE", "SAT_J_CALLISTO", "SAT_S_MIMAS",  "SAT_S_ENCELADUS", "SAT_S_TITAN",
    "SAT_S_IAPETUS",  "SAT_N_TRITON",   "SAT_P_CHARON",
};

namespace {

rotation_elements phobos(double d, double t) {
    // m1 and m2 are arguments in degrees. Besides its daily rate, W gains 8.864 t² degrees, which
    // is 8.864 after one century.
    const double m1 = 169.51 - 0.435764 * d, m2 = 192.93 + 1128.40967 * d + 8.864 * t * t;
    return {317.68 - 0.108 * t + 1.79 * sin_deg(m1), 52.9 - 0.061 * t - 1.08 * cos_deg(m1),
            35.06 + 1128.844585 * d + 8.864 * t * t - 1.42 * sin_deg(m1) - 0.78 * sin_deg(m2)};
}

rotation_elements deimos(double d, double t) {
    const double m3 = 53.47 - 0.018151 * d;
    return {316.65 - 0.108 * t + 2.98 * sin_deg(m3), 53.52 - 0.061 * t - 1.78 * cos_deg(m3),
            79.41 + 285.161897 * d - 0.52 * t * t - 2.58 * sin_deg(m3) + 0.19 * cos_deg(m3)};
}

// Jovian arguments J3 .. J8 in degrees.
struct jovian_arguments {
    double j3, j4, j5, j6, j7, j8;
};

// These arguments depend on t only. At t = 1, j3 is 283.9 + 4850.7 = 5134.6 degrees, left
// unreduced for sin_deg and cos_deg.
jovian_arguments jovian(double t) {
    return {283.9 + 4850.7 * t, 355.8 + 1191.3 * t,  119.9 + 262.1 * t,
            229.8 + 64.3 * t,   352.25 + 2382.6 * t, 113.35 + 6070 * t};
}

// The same j3..j8 feed Io through Callisto, each with its own coefficients. RA uses sines and
// declination uses cosines, and each W sine term has the opposite sign to the matching RA term.
rotation_elements io(double d, double t) {
    const jovian_arguments j = jovian(t);
    return {268.05 - 0.009 * t + 0.094 * sin_deg(j.j3) + 0.024 * sin_deg(j.j4),
            64.5 + 0.003 * t + 0.04 * cos_deg(j.j3) + 0.011 * cos_deg(j.j4),
            200.39 + 203.4889538 * d - 0.085 * sin_deg(j.j3) - 0.022 * sin_deg(j.j4)};
}

rotation_elements europa(double d, double t) {
    const jovian_arguments j = jovian(t);
    return {268.08 - 0.009 * t + 1.086 * sin_deg(j.j4) + 0.06 * sin_deg(j.j5) + 0.015 * sin_deg(j.j6) +
                0.009 * sin_deg(j.j7),
            64.51 + 0.003 * t + 0.468 * cos_deg(j.j4) + 0.026 * cos_deg(j.j5) + 0.007 * cos_deg(j.j6) +
                0.002 * cos_deg(j.j7),
            36.022 + 101.3747235 * d - 0.98 * sin_deg(j.j4) - 0.054 * sin_deg(j.j5) - 0.014 * sin_deg(j.j6) -
                0.008 * sin_deg(j.j7)};
}

rotation_elements ganymede(double d, double t) {
    const jovian_arguments j = jovian(t);
    return {268.2 - 0.009 * t - 0.037 * sin_deg(j.j4) + 0.431 * sin_deg(j.j5) + 0.091 * sin_deg(j.j6),
            64.57 + 0.003 * t - 0.016 * cos_deg(j.j4) + 0.186 * cos_deg(j.j5) + 0.039 * cos_deg(j.j6),
            44.064 + 50.3176081 * d + 0.033 * sin_deg(j.j4) - 0.389 * sin_deg(j.j5) - 0.082 * sin_deg(j.j6)};
}

rotation_elements callisto(double d, double t) {
    const jovian_arguments j = jovian(t);
    return {268.72 - 0.009 * t - 0.068 * sin_deg(j.j5) + 0.59 * sin_deg(j.j6) + 0.01 * sin_deg(j.j8),
            64.83 + 0.003 * t - 0.029 * cos_deg(j.j5) + 0.254 * cos_deg(j.j6) - 0.004 * cos_deg(j.j8),
            259.51 + 21.5710715 * d + 0.061 * sin_deg(j.j5) - 0.533 * sin_deg(j.j6) - 0.009 * sin_deg(j.j8)};
}

rotation_elements mimas(double d, double t) {
    // s3 moves at -36505.5 degrees per century, so RA swings by up to 13.56 degrees.
    const double s3 = 177.4 - 36505.5 * t, s5 = 316.45 + 506.2 * t;
    return {40.66 - 0.036 * t + 13.56 * sin_deg(s3), 83.52 - 0.004 * t - 1.53 * cos_deg(s3),
            333.46 + 381.994555 * d - 13.48 * sin_deg(s3) - 44.85 * sin_deg(s5)};
}

rotation_elements triton(double d, double t) {
    const double n7 = 177.85 + 52.316 * t;
    // Coefficients of the multiples 1N7, 2N7, ... 9N7.
    constexpr double RA[9] = {-32.35, -6.28, -2.08, -0.74, -0.28, -0.11, -0.07, -0.02, -0.01};
    constexpr double DEC[9] = {22.55, 2.1, 0.55, 0.16, 0.05, 0.02, 0.01, 0, 0};
    constexpr double W[9] = {22.25, 6.73, 2.05, 0.74, 0.28, 0.11, 0.05, 0.02, 0.01};
    // W starts at 296.53 and falls by 61.2572637 degrees a day. The loop then adds nine harmonics
    // of n7: sines to RA and W, cosines to declination.
    rotation_elements e{299.36, 41.17, 296.53 - 61.2572637 * d};
    for (int k = 0; k < 9; ++k) {
        const double s = sin_deg((k + 1) * n7), c = cos_deg((k + 1) * n7);
        e.ra += RA[k] * s;
        e.dec += DEC[k] * c;
        e.w += W[k] * s;
    }
    return e;
}

}  // namespace

rotation_elements satellite_rotation_elements(int type, double jd_tt) {
    // A Julian century of days gives t = 1. Every model reads both d and t.
    const double d = days_from_j2000(jd_tt), t = d / DAYS_PER_JULIAN_CENTURY;
    switch (type) {
    case 0:
        // The Moon's model computes d and t again from jd_tt.
        return moon_rotation_elements(jd_tt);
    case 1:
        return phobos(d, t);
    case 2:
        return deimos(d, t);
    case 3:
        return io(d, t);
    case 4:
        return europa(d, t);
    case 5:
        return ganymede(d, t);
    case 6:
        return callisto(d, t);
    case 7:
        return mimas(d, t);
    // Enceladus (8), Titan (9), Iapetus (10) and Charon (12) have no periodic terms. Their poles
    // are fixed or move linearly in t.
    case 8:
        return {40.66 - 0.036 * t, 83.52 - 0.004 * t, 6.32 + 262.7318996 * d};
    case 9:
        return {39.4827, 83.4279, 186.5855 + 22.5769768 * d};
    case 10:
        return {318.16 - 3.949 * t, 75.03 - 1.143 * t, 355.2 + 4.5379572 * d};
    case 11:
        return triton(d, t);
    case 12:
        return {132.993, -6.163, 122.695 + 56.3625225 * d};
    default:
        // Any type outside 0..12 gives the pole at declination 90, with RA and W zero.
        return {0, 90, 0};
    }
}

rotation_elements moon_rotation_elements(double jd_tt) {
    const double d = days_from_j2000(jd_tt), t = d / DAYS_PER_JULIAN_CENTURY;
    // There are thirteen arguments, each linear in d. Of these, e5, e8, e9, e11 and e12 appear
    // only in W.
    const double e1 = 125.045 - 0.0529921 * d, e2 = 250.089 - 0.1059842 * d, e3 = 260.008 + 13.0120009 * d,
                 e4 = 176.625 + 13.3407154 * d, e5 = 357.529 + 0.9856003 * d, e6 = 311.589 + 26.4057084 * d,
                 e7 = 134.963 + 13.064993 * d, e8 = 276.617 + 0.3287146 * d, e9 = 34.226 + 1.7484877 * d,
                 e10 = 15.134 - 0.1589763 * d, e11 = 119.743 + 0.0036096 * d, e12 = 239.961 + 0.1643573 * d,
                 e13 = 25.053 + 12.9590088 * d;
    const double ra = 269.9949 + 0.0031 * t - 3.8787 * sin_deg(e1) - 0.1204 * sin_deg(e2) +
                      0.07 * sin_deg(e3) - 0.0172 * sin_deg(e4) + 0.0072 * sin_deg(e6) -
                      0.0052 * sin_deg(e10) + 0.0043 * sin_deg(e13);
    const double dec = 66.5392 + 0.013 * t + 1.5419 * cos_deg(e1) + 0.0239 * cos_deg(e2) -
                       0.0278 * cos_deg(e3) + 0.0068 * cos_deg(e4) - 0.0029 * cos_deg(e6) +
                       0.0009 * cos_deg(e7) + 0.0008 * cos_deg(e10) - 0.0009 * cos_deg(e13);
    // The -1.4e-12 d² term is small: at d = 36525 it is about -0.0019 degrees.
    const double w = 38.3213 + 13.17635815 * d - 1.4e-12 * d * d + 3.561 * sin_deg(e1) +
                     0.1208 * sin_deg(e2) - 0.0642 * sin_deg(e3) + 0.0158 * sin_deg(e4) +
                     0.0252 * sin_deg(e5) - 0.0066 * sin_deg(e6) - 0.0047 * sin_deg(e7) -
                     0.0046 * sin_deg(e8) + 0.0028 * sin_deg(e9) + 0.0052 * sin_deg(e10) +
                     0.004 * sin_deg(e11) + 0.0019 * sin_deg(e12) - 0.0044 * sin_deg(e13);
    return {ra, dec, w};
}

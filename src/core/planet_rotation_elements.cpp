/*
 * Returns three orientation angles in degrees for body type at JD(TT), using d, the days from
 * J2000, and t, the Julian centuries. The first two angles change slowly with t, and the third
 * changes linearly with d. Type 2 has no case, so like any other unlisted type it falls to the
 * default of zeros.
 */
#include "core/angle_units.h"
#include "core/rotation_elements.h"
#include "core/time_span.h"

namespace {

rotation_elements mercury(double d, double t) {
    // m2..m5 are the 2nd to 5th multiples of m1: for example, 2 x 4.092335 = 8.18467, and 3 x
    // 174.791086 - 360 = 164.373258.
    const double m1 = 174.791086 + 4.092335 * d, m2 = 349.582171 + 8.18467 * d,
                 m3 = 164.373257 + 12.277005 * d, m4 = 339.164343 + 16.36934 * d,
                 m5 = 153.955429 + 20.461675 * d;
    return {281.0097 - 0.0328 * t, 61.4143 - 0.0049 * t,
            329.5469 + 6.1385025 * d + 0.00993822 * sin_deg(m1) - 0.00104581 * sin_deg(m2) -
                0.0001028 * sin_deg(m3) - 0.00002364 * sin_deg(m4) - 0.00000532 * sin_deg(m5)};
}

rotation_elements jupiter(double d, double t) {
    // These five arguments run in centuries, not days. Their sines perturb the first angle and
    // their cosines the second.
    const double ja = 99.360714 + 4850.4046 * t, jb = 175.895369 + 1191.9605 * t,
                 jc = 300.323162 + 262.5475 * t, jd = 114.012305 + 6070.2476 * t, je = 49.511251 + 64.3 * t;
    return {268.056595 - 0.006499 * t + 0.000117 * sin_deg(ja) + 0.000938 * sin_deg(jb) +
                0.001432 * sin_deg(jc) + 0.00003 * sin_deg(jd) + 0.00215 * sin_deg(je),
            64.495303 + 0.002413 * t + 0.00005 * cos_deg(ja) + 0.000404 * cos_deg(jb) +
                0.000617 * cos_deg(jc) - 0.000013 * cos_deg(jd) + 0.000926 * cos_deg(je),
            284.95 + 870.536 * d};
}

rotation_elements neptune(double d, double t) {
    // A single argument n drives all three of Neptune's periodic terms.
    const double n = 357.85 + 52.316 * t;
    return {299.36 + 0.7 * sin_deg(n), 43.46 - 0.51 * cos_deg(n),
            253.18 + 536.3128492 * d - 0.48 * sin_deg(n)};
}

}  // namespace

rotation_elements planet_rotation_elements(int type, double jd_tt) {
    const double d = days_from_j2000(jd_tt), t = d / DAYS_PER_JULIAN_CENTURY;
    switch (type) {
    case 0:
        return mercury(d, t);
    case 1:
        // Venus, like Uranus, has a negative rate, so its third angle decreases with time.
        return {272.76, 67.16, 160.2 - 1.4813688 * d};
    case 3:
        // At J2000 (d = t = 0) this case gives {317.68143, 52.8865, 176.63}.
        return {317.68143 - 0.1061 * t, 52.8865 - 0.0609 * t, 176.63 + 350.89198226 * d};
    case 4:
        return jupiter(d, t);
    case 5:
        return {40.589 - 0.036 * t, 83.537 - 0.004 * t, 38.9 + 810.7939024 * d};
    case 6:
        return {257.311, -15.175, 203.81 - 501.1600928 * d};
    case 7:
        return neptune(d, t);
    case 8:
        return {132.993, -6.163, 302.695 + 56.3625225 * d};
    default:
        return {0, 0, 0};
    }
}

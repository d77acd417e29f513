/*
 * Evaluates the concise series for the CIP coordinates X and Y at a JD(TT). It takes t from
 * julian_centuries and Delaunay arguments linear in t. A polynomial part plus the CONCISE_TERMS
 * sums gives X and Y in micro-arcseconds, which are then turned into radians. s comes from its own
 * short series minus XY / 2. concise_cio_matrix feeds all three values into the second-order
 * matrix. nutation_series keeps only the leading polynomial terms and the two largest periodic
 * terms, and coarse_cio_matrix uses them in the first-order matrix without s.
 */
#include "core/concise_precession_nutation.h"

#include <cmath>

#include "core/angle_units.h"
#include "core/time_span.h"

namespace {

// Delaunay arguments in radians: l, l', F, D, Omega.
struct fundamental_arguments {
    // Order l, l', F, D, Omega, so index 4 is Omega.
    double a[5];
};

fundamental_arguments arguments_at(double t) {
    return {{2.3555557435 + 8328.6914257191 * t, 6.2400601269 + 628.3019551714 * t,
             1.6279050815 + 8433.4661569164 * t, 5.1984665887 + 7771.3771455937 * t,
             2.1824391966 - 33.7570459536 * t}};
}

// Micro-arcseconds: X += x_sin sin + t (x_t_sin sin + x_t_cos cos), Y += y_cos cos + t y_t_sin sin.
struct concise_term {
    signed char l, l_sun, f, d, om;
    double x_sin, x_t_sin, x_t_cos, y_cos, y_t_sin;
};

// Capitaine & Wallace (2008), A&A 478, 277: the concise CIO-based precession-nutation series.
constexpr concise_term CONCISE_TERMS[] = {
    {0, 0, 0, 0, 1, -6844318, -3310, 205833, 9205236, 153042},
    {0, 0, 2, -2, 2, -523908, 0, 12814, 573033, 11714},
    {0, 0, 0, 0, 2, 82169, 0, 0, -89618, 0},
    {0, 0, 0, 2, 0, 2521, 0, 0, 0, 0},
    {0, 0, 2, -2, 1, 5096, 0, 0, -6918, 0},
    {0, 0, 2, 0, 1, -15407, 0, 0, 20070, 0},
    {0, 0, 2, 0, 2, -90552, 0, 0, 97847, 0},
    {0, 1, -2, 2, -2, -8585, 0, 0, -9593, 0},
    {0, 1, 0, 0, 0, 58707, 0, 0, 7387, 0},
    {0, 1, 2, -2, 2, -20558, 0, 0, 22438, 0},
    {1, 0, -2, -2, -2, 0, 0, 0, 2555, 0},
    {1, 0, -2, 0, -2, -4911, 0, 0, -5331, 0},
    {1, 0, 0, -2, 0, -6245, 0, 0, 0, 0},
    {1, 0, 0, 0, -1, 0, 0, 0, 3144, 0},
    {1, 0, 0, 0, 0, 28288, 0, 0, 0, 0},
    {1, 0, 0, 0, 1, 2512, 0, 0, -3324, 0},
    {1, 0, 2, 0, 1, 0, 0, 0, 2636, 0},
    {1, 0, 2, 0, 2, -11992, 0, 0, 12903, 0},
};

double argument(const concise_term& k, const fundamental_arguments& f) {
    // Integer multipliers of the arguments. Example: row (0, 0, 2, -2, 2) gives 2F - 2D + 2 Omega.
    return k.l * f.a[0] + k.l_sun * f.a[1] + k.f * f.a[2] + k.d * f.a[3] + k.om * f.a[4];
}

}  // namespace

cio_xys concise_cio_xys(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    const fundamental_arguments f = arguments_at(t);
    // Polynomial parts in micro-arcseconds, in Horner form in t.
    double x = -17251 + t * (2004191898 + t * (-429783 + t * -198618));
    double y = -5530 + t * (-25896 + t * -22407275);
    for (const concise_term& k : CONCISE_TERMS) {
        const double a = argument(k, f), sa = std::sin(a), ca = std::cos(a);
        x += k.x_sin * sa + t * (k.x_t_sin * sa + k.x_t_cos * ca);
        // Y has neither a plain sine term nor a t cosine term, matching the fields of
        // concise_term.
        y += k.y_cos * ca + t * k.y_t_sin * sa;
    }
    // Converted before s is formed, because its -XY / 2 term must be a product of radians.
    x *= RAD_PER_MICROARCSEC;
    y *= RAD_PER_MICROARCSEC;
    const double omega = f.a[4];
    const double s =
        (3809 * t - 72574 * t * t * t - 2641 * std::sin(omega)) * RAD_PER_MICROARCSEC - x * y / 2;
    return {x, y, s};
}

matrix3<double> concise_cio_matrix(double jd_tt) {
    const cio_xys p = concise_cio_xys(jd_tt);
    return xys_to_matrix_second_order(p.x, p.y, p.s);
}

cio_xys nutation_series(double jd_tt) {
    const double t = julian_centuries(jd_tt);
    const fundamental_arguments f = arguments_at(t);
    // twice = 2 (F - D + Omega), the argument of the table's second row. X keeps its linear term
    // and Y only its t^2 term, with no constants.
    const double omega = f.a[4], twice = 2 * (f.a[2] - f.a[3] + omega);
    const double x = 2004191898 * t - 6844318 * std::sin(omega) - 523908 * std::sin(twice);
    const double y = -22407275 * t * t + 9205236 * std::cos(omega) + 573033 * std::cos(twice);
    // s is 0 here, and xy_to_matrix_first_order does not read it.
    return {x * RAD_PER_MICROARCSEC, y * RAD_PER_MICROARCSEC, 0};
}

matrix3<double> coarse_cio_matrix(double jd_tt) {
    const cio_xys p = nutation_series(jd_tt);
    return xy_to_matrix_first_order(p.x, p.y);
}

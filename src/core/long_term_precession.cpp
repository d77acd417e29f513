/*
 * Evaluates the long-term precession series for the equator pole coordinates X, Y and the locator
 * s. Each value is a cubic polynomial in t from julian_centuries plus a sum of cosine and sine
 * pairs with their own periods, all in arcseconds, converted to radians at the end.
 * long_term_precession_matrix hands the three values to xys_to_matrix.
 */
#include "core/long_term_precession.h"

#include <algorithm>
#include <cmath>

#include "core/angle_units.h"
#include "core/time_span.h"

namespace {

constexpr double VALID_CENTURIES = 2000;
// Every table holds TERMS rows; X and Y share XY_PERIODS, while s has its own periods.
constexpr int TERMS = 14;

// Vondrak, Capitaine & Wallace (2011) A&A 534, A22 and corrigendum (2012) A&A 541, C1: equator pole.
constexpr double XY_PERIODS[TERMS] = {256.75, 708.15, 274.20,  241.45, 2309.00, 492.20, 396.10,
                                      288.90, 231.10, 1610.00, 620.00, 157.87,  220.30, 1200.00};
// Rows are (cosine, sine) coefficient pairs in arcseconds, matched by index to XY_PERIODS.
constexpr double X_TERMS[TERMS][2] = {
    {-819.940624, 81491.287984}, {-8444.676815, 787.163481},  {2600.009459, 1251.296102},
    {2755.175630, -1257.950837}, {-167.659835, -2966.799730}, {871.855056, 639.744522},
    {44.769698, 131.600209},     {-512.313065, -445.040117},  {-819.415595, 584.522874},
    {-538.071099, -89.756563},   {-189.793622, 524.429630},   {-402.922932, -13.549067},
    {179.516345, -210.157124},   {-9.814756, -44.919798},
};
constexpr double Y_TERMS[TERMS][2] = {
    {75004.344875, 1558.515853},  {624.033993, 7774.939698},  {1251.136893, -2219.534038},
    {-1102.212834, -2523.969396}, {-2660.664980, 247.850422}, {699.291817, -846.485643},
    {153.167220, -1393.124055},   {-950.865637, 368.526116},  {499.754645, 749.045012},
    {-145.188210, 444.704518},    {558.116553, 235.934465},   {-23.923029, 374.049623},
    {-165.405086, -171.330180},   {9.344131, -22.899655},
};

constexpr double S_PERIODS[TERMS] = {256.75, 402.79, 708.15, 288.92, 274.2, 537.22, 241.45,
                                     729.81, 483,    438.22, 128.38, 1552,  2022,   230.44};
constexpr double S_TERMS[TERMS][2] = {
    {861.759585, 17367.906013}, {-3534.78166, -206.865955}, {-1757.969632, 937.45302},
    {-379.971514, 794.788562},  {808.400066, 101.350197},   {528.646661, -509.801031},
    {566.991239, -302.310637},  {-164.251097, -538.092166}, {239.102099, 383.848135},
    {-239.146933, -373.925805}, {-61.768986, -344.946642},  {-279.716974, -85.660616},
    {-96.750819, -132.781674},  {-57.265608, 38.45248},
};

// Horner form of c0 + c1 t + c2 t^2 + c3 t^3.
double cubic(double t, double c0, double c1, double c2, double c3) {
    return c0 + t * (c1 + t * (c2 + t * c3));
}

}  // namespace

double periodic_series_sum(double t, int n, const double (*pairs)[2], const double* periods) {
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        // The angle is the share of its period that t covers; t equal to a period gives 2 pi, so
        // that term adds its cosine coefficient.
        const double a = TWO_PI * t / periods[i];
        sum += pairs[i][0] * std::cos(a) + pairs[i][1] * std::sin(a);
    }
    return sum;
}

cio_xys ltp_xys(double jd_tt) {
    // A date past the span is evaluated at its nearer end: t = 2500 is treated as t = 2000.
    const double t = std::clamp(julian_centuries(jd_tt), -VALID_CENTURIES, VALID_CENTURIES);
    const double x = cubic(t, 5453.282155, 0.4252841, -0.00037173, -0.000000152) +
                     periodic_series_sum(t, TERMS, X_TERMS, XY_PERIODS);
    const double y = cubic(t, -73750.93035, -0.7675452, -0.00018725, 0.000000231) +
                     periodic_series_sum(t, TERMS, Y_TERMS, XY_PERIODS);
    const double s = cubic(t, 3566.723572, -414.3015011, 0.00085448, 0.000000365) +
                     periodic_series_sum(t, TERMS, S_TERMS, S_PERIODS);
    // Arcseconds to radians for all three values.
    return {x * RAD_PER_ARCSEC, y * RAD_PER_ARCSEC, s * RAD_PER_ARCSEC};
}

matrix3<double> long_term_precession_matrix(double jd_tt) {
    return xys_to_matrix(ltp_xys(jd_tt));
}

/*
 * Returns Delta T from the first source whose span holds the date, tried in this order: the
 * observed table by MJD, the predicted table by decimal year, the spline, and then the long-term
 * polynomials, which cover the rest.
 */
#include "core/delta_t.h"

#include <cmath>
#include <iterator>

#include "core/delta_t_tables.h"
#include "core/time_span.h"

namespace {

constexpr double MJD_OFFSET = 2400000.5;
constexpr int OBSERVED_LAST = int(std::size(DELTA_T_OBSERVED)) - 1;
constexpr int PREDICTED_LAST = int(std::size(DELTA_T_PREDICTED)) - 1;
constexpr int SPLINE_LAST = int(std::size(DELTA_T_SPLINE)) - 1;
// The 2050..2150 expression also owns its end year; the long-term parabola starts after it.
constexpr double CLOSED_RANGE_END = 2150.0;

// Linear interpolation in an equally spaced table; x lies within its first and last rows.
double interpolate(const delta_t_sample* rows, int last, double x) {
    const double first = rows[0].time, span = rows[last].time - first;
    // The row is guessed from the equal spacing and clamped to the last segment. So an x at the
    // last row's time gives k = last - 1 and u = 1, which is the last value.
    int k = int(std::floor(last * (x - first) / span));
    if (k > last - 1) k = last - 1;
    if (k < 0) k = 0;
    const double u = (x - rows[k].time) / (rows[k + 1].time - rows[k].time);
    return (1 - u) * rows[k].delta_t + u * rows[k + 1].delta_t;
}

double spline_delta_t(double year) {
    int lo = 0, hi = SPLINE_LAST;
    // Binary search over rows ordered by year; a year that falls in no row's span returns the
    // first row's constant term.
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const delta_t_spline_row& r = DELTA_T_SPLINE[mid];
        if (year < r.start_year)
            hi = mid - 1;
        else if (year > r.end_year)
            lo = mid + 1;
        else {
            const double u = (year - r.start_year) / (r.end_year - r.start_year);
            return r.a0 + u * (r.a1 + u * (r.a2 + u * r.a3));
        }
    }
    return DELTA_T_SPLINE[0].a0;
}

}  // namespace

double delta_t_polynomial(double year) {
    for (const delta_t_polynomial_range& r : DELTA_T_POLYNOMIALS) {
        // Ranges are half open, except that the one ending at 2150 also holds 2150 itself.
        const bool inside =
            year >= r.start_year && (year < r.end_year || (year == r.end_year && year == CLOSED_RANGE_END));
        if (!inside) continue;
        const double x = (year - r.y0) / r.scale;
        double sum = 0;
        // Horner's rule, starting from the highest of count coefficients.
        for (int k = r.count - 1; k >= 0; --k) sum = sum * x + r.c[k];
        return sum;
    }
    return 0;  // only a NaN year finds no range
}

double calc_delta_t(double jd_ut) {
    // Clamping first keeps every later lookup within the supported span.
    jd_ut = clamp_to_supported_jd(jd_ut);
    const double mjd = jd_ut - MJD_OFFSET;
    if (mjd >= DELTA_T_OBSERVED[0].time && mjd <= DELTA_T_OBSERVED[OBSERVED_LAST].time)
        return interpolate(DELTA_T_OBSERVED, OBSERVED_LAST, mjd);
    const double year = decimal_year(jd_ut);
    if (year >= DELTA_T_PREDICTED[0].time && year <= DELTA_T_PREDICTED[PREDICTED_LAST].time)
        return interpolate(DELTA_T_PREDICTED, PREDICTED_LAST, year);
    if (year >= DELTA_T_SPLINE[0].start_year && year <= DELTA_T_SPLINE[SPLINE_LAST].end_year)
        return spline_delta_t(year);
    return delta_t_polynomial(year);
}

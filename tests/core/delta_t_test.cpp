/*
 * Checks calc_delta_t, TT minus UT in seconds, across the sources the cases name. These are
 * observed and predicted tables, a polynomial after the predictions, a spline over historical
 * years, published expressions and a long-term parabola. It also checks that jd_ut_to_tt and
 * jd_tt_to_ut invert each other and stay finite.
 */
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cfloat>
#include <cmath>

#include "core/delta_t.h"
#include "core/delta_t_tables.h"
#include "core/time_scales.h"

namespace {

// Julian years from year 2000.0 at JD 2451544.5; 2032.0 gives 2463232.5.
double jd_of_year(double year) {
    return (year - 2000.0) * 365.25 + 2451544.5;
}
double jd_of_mjd(double mjd) {
    return mjd + 2400000.5;
}

TEST(DeltaT, AnchorsAndSeams) {
    struct Case {
        const char* what;
        double jd, seconds, tolerance;
    } cases[] = {
        {"first observed row", jd_of_mjd(41714), 43.4724, 1e-4},
        {"observed row 50", jd_of_mjd(41714 + 50 * 17897.0 / 399), 49.8327, 1e-4},
        {"last observed row", jd_of_mjd(59611), 69.2913, 1e-4},
        {"prediction after the observed seam", jd_of_mjd(59611) + 1e-6, 69.2913, 1e-4},
        {"prediction row 10", jd_of_year(2024.109458), 70.0066, 1e-4},
        {"last prediction row", jd_of_year(2032.0), 72.07, 1e-4},
        {"polynomial after the prediction", jd_of_year(2032.0) + 1e-6, 78.95, 0.005},
        {"polynomial 2032.5", jd_of_year(2032.5), 79.29, 0.005},
        {"first spline row", jd_of_year(-720), 20371.848, 1e-6},
        {"long-term parabola before the spline", jd_of_year(-721), 20641.4, 0.05},
        {"2050..2150 expression at its end", jd_of_year(2150), 328.48, 1e-6},
        {"long-term parabola after 2150", jd_of_year(2150) + 1e-6, 328.48, 1e-4},
        {"spline, 1900", jd_of_year(1900), -1.977, 1e-6},
        {"spline, 1800", jd_of_year(1800), 18.367, 1e-6},
        {"spline, 1000", jd_of_year(1000), 1650.393, 1e-6},
        // IERS/USNO monthly value of 2018-07-01: the observed table, not the spline, serves 2019 to 2022.
        {"observed 2018", jd_of_mjd(58300), 69.1134, 0.003},
    };
    // Observed rows are taken as evenly spaced, 17897 / 399 days apart, so row 50 is near MJD
    // 43957.
    for (const Case& c : cases) EXPECT_NEAR(calc_delta_t(c.jd), c.seconds, c.tolerance) << c.what;

    // The predicted table and the polynomial after it differ by about 6.9 s where they meet.
    EXPECT_NEAR(calc_delta_t(jd_of_year(2032.0) + 1e-6) - calc_delta_t(jd_of_year(2032.0)), 6.9, 0.05);
}

TEST(DeltaT, LinearBetweenObservedRows) {
    for (int k : {0, 123, 398}) {
        // The value at the time midway between two rows must be their mean, which makes the
        // interpolation linear.
        const double a = DELTA_T_OBSERVED[k].time, b = DELTA_T_OBSERVED[k + 1].time;
        EXPECT_NEAR(calc_delta_t(jd_of_mjd((a + b) / 2)),
                    (double(DELTA_T_OBSERVED[k].delta_t) + DELTA_T_OBSERVED[k + 1].delta_t) / 2, 1e-9);
    }
}

// UT1 - UTC stays within 0.9 s, so each observed row lies within 0.9 s of TT - UTC from the leap seconds.
TEST(DeltaT, ObservedRowsAgreeWithLeapSeconds) {
    for (const delta_t_sample& row : DELTA_T_OBSERVED) {
        int iy, im, id;
        double fd, tai_utc;
        // The row's MJD becomes a calendar date, and eraDat gives TAI - UTC. Adding 32.184 s turns
        // that into TT - UTC.
        ASSERT_EQ(eraJd2cal(2400000.5, row.time, &iy, &im, &id, &fd), 0);
        ASSERT_EQ(eraDat(iy, im, id, fd, &tai_utc), 0);
        EXPECT_LT(std::fabs(row.delta_t - 32.184 - tai_utc), 0.9) << row.time;
    }
    for (const delta_t_sample& row : DELTA_T_PREDICTED) EXPECT_NEAR(row.delta_t, 70.5, 2.0) << row.time;
}

// Value and slope of the spline meet at every inner boundary: catches a mistyped coefficient.
TEST(DeltaT, SplineRowsJoinSmoothly) {
    // Each of the 58 rows covers a normalised t from 0 to 1. Its end value is therefore the sum of
    // its coefficients, and its slope per year is (a1 + 2 a2 + 3 a3) divided by the row's span.
    for (int i = 0; i + 1 < 58; ++i) {
        const delta_t_spline_row& a = DELTA_T_SPLINE[i];
        const delta_t_spline_row& b = DELTA_T_SPLINE[i + 1];
        ASSERT_EQ(a.end_year, b.start_year);
        EXPECT_NEAR(a.a0 + a.a1 + a.a2 + a.a3, b.a0, 0.0011) << a.start_year;
        const double slope_a = (a.a1 + 2 * a.a2 + 3 * a.a3) / (a.end_year - a.start_year);
        EXPECT_NEAR(slope_a, b.a1 / (b.end_year - b.start_year), 0.001) << a.start_year;
    }
}

// The published expressions step by less than 0.3 s between their ranges.
TEST(DeltaT, PolynomialRangesMeet) {
    for (double year : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0, 1941.0, 1961.0, 1986.0,
                        2005.0, 2050.0, 2150.0}) {
        // Compares the value at each boundary with the value one double below it.
        const double before = delta_t_polynomial(std::nextafter(year, -HUGE_VAL));
        EXPECT_NEAR(delta_t_polynomial(year), before, 0.3) << year;
    }
    // The long-term parabola is -20 + 32 u^2 with u = (year - 1820) / 100, so the year -1000 gives
    // u = -28.2.
    EXPECT_NEAR(delta_t_polynomial(-1000), -20 + 32 * 28.2 * 28.2, 1e-6);
    EXPECT_NEAR(delta_t_polynomial(3000), -20 + 32 * 11.8 * 11.8, 1e-6);
    EXPECT_NEAR(delta_t_polynomial(1820), 12.0, 0.2);
}

TEST(DeltaT, RoundTripWithinAMicrosecond) {
    for (double year : {-3000.0, -721.5, -300.0, 1000.0, 1620.0, 1850.0, 1955.0, 1990.0, 2021.0, 2026.0,
                        2100.0, 3000.0, 12000.0}) {
        // The years reach the parabola at both ends, the spline, the tables and the expressions in
        // between.
        const double ut = jd_of_year(year) + 0.123;
        const double back = jd_tt_to_ut(jd_ut_to_tt(ut));
        // A JD near 2.4e6 resolves only 40 microseconds: allow one unit in the last place.
        EXPECT_LE(std::fabs(back - ut) * 86400, 1e-6 + 86400 * (std::nextafter(ut, HUGE_VAL) - ut)) << year;
    }
}

TEST(DeltaT, FiniteForAnyFiniteDate) {
    // The dates go to plus and minus DBL_MAX, where squaring a year count would overflow a double,
    // yet every result must stay finite.
    for (double jd : {-DBL_MAX, -1e300, -1e12, 1e12, 1e300, DBL_MAX}) {
        EXPECT_TRUE(std::isfinite(calc_delta_t(jd))) << jd;
        EXPECT_TRUE(std::isfinite(jd_tt_to_ut(jd))) << jd;
        EXPECT_TRUE(std::isfinite(jd_ut_to_tt(jd))) << jd;
    }
}

}  // namespace

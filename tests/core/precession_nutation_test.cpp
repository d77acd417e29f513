/*
 * Checks the Earth-orientation code against ERFA's IAU 2006/2000A routines: the exact and
 * truncated CIO matrices built from X, Y and s, the concise series near J2000, the long-term
 * precession, the IAU 2006 precession matrix, and the Earth rotation angle fed UT from
 * jd_tt_to_ut. Further tests pin the seam where earth_orientation switches series and show that
 * far dates are clamped to finite values.
 */
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cfloat>
#include <cmath>

#include "core/cio_matrix.h"
#include "core/concise_precession_nutation.h"
#include "core/earth_rotation.h"
#include "core/long_term_precession.h"
#include "core/precession_iau2006.h"
#include "core/time_scales.h"
#include "matrix_checks.h"

namespace {

// One milliarcsecond in radians, the unit of most tolerances below.
constexpr double MAS = ERFA_DAS2R / 1000;

// Counts Julian years of 365.25 days from JD 2451545.0, so 2100 gives 2451545 + 36525 = 2488070.
double jd_of_year(double year) {
    return (year - 2000.0) * 365.25 + 2451545.0;
}

TEST(CioMatrix, ExactMatrixAgreesWithErfa) {
    const double cases[][3] = {{0, 0, 0}, {1e-3, -2e-3, 3e-8}, {-0.02, 0.05, -1e-6}, {0.3, -0.4, 0.2}};
    for (const auto& c : cases) {
        double expected[3][3];
        eraC2ixys(c[0], c[1], c[2], expected);
        expect_matrix_near(xys_to_matrix(c[0], c[1], c[2]), expected, 1e-15, "xys_to_matrix");
    }
    // With X = Y = 0 the matrix reduces to a rotation about z by -s.
    const matrix3<double> s_only = xys_to_matrix(0, 0, 0.25);
    double rz[3][3];
    eraIr(rz);
    eraRz(-0.25, rz);
    expect_matrix_near(s_only, rz, 1e-15, "rotation by -s");
}

TEST(CioMatrix, LowerOrdersStayCloseForSmallAngles) {
    const double x = 2e-4, y = -3e-4, s = 1e-8;
    double expected[3][3];
    eraC2ixys(x, y, s, expected);
    // The tolerances widen as terms are dropped: 1e-11 with the second-order terms, 1e-7 for first
    // order, which also takes no s.
    expect_matrix_near(xys_to_matrix_second_order(x, y, s), expected, 1e-11, "second order");
    expect_matrix_near(xy_to_matrix_first_order(x, y), expected, 1e-7, "first order");
}

TEST(ConcisePrecessionNutation, AgreesWithIau2006aWithinTheSeriesAccuracy) {
    for (double year = 1850; year <= 2150; year += 7.3) {
        const double jd = jd_of_year(year);
        double x, y, s;
        eraXys06a(jd, 0, &x, &y, &s);
        const cio_xys got = concise_cio_xys(jd);
        // From 1850 to 2150 in 7.3-year steps, X and Y stay within 30 mas of the full model and s
        // within 3 mas.
        EXPECT_NEAR(got.x, x, 30 * MAS) << year;
        EXPECT_NEAR(got.y, y, 30 * MAS) << year;
        EXPECT_NEAR(got.s, s, 3 * MAS) << year;
    }
    const cio_xys j2000 = concise_cio_xys(2451545.0);
    EXPECT_NEAR(j2000.x / ERFA_DAS2R, -5.558, 0.001);
    EXPECT_NEAR(j2000.y / ERFA_DAS2R, -5.779, 0.001);
    EXPECT_NEAR(j2000.s / ERFA_DAS2R, -0.0022, 0.0001);
}

TEST(ConcisePrecessionNutation, CoarsePoleFollowsTheNutation) {
    for (double year : {1900.0, 2000.0, 2100.0}) {
        double x, y, s;
        eraXys06a(jd_of_year(year), 0, &x, &y, &s);
        const cio_xys coarse = nutation_series(jd_of_year(year));
        EXPECT_NEAR(coarse.x, x, 1.0 * ERFA_DAS2R) << year;
        EXPECT_NEAR(coarse.y, y, 1.0 * ERFA_DAS2R) << year;
        double rc2i[3][3];
        eraC2ixys(x, y, 0, rc2i);
        // First order: the diagonal lacks X^2/2 and Y^2/2.
        expect_matrix_near(coarse_cio_matrix(jd_of_year(year)), rc2i, 1e-4, "coarse matrix");
    }
}

TEST(LongTermPrecession, EquatorPoleAgreesWithErfa) {
    for (double year : {-198000.0, -50000.0, -10000.0, -2000.0, 0.0, 1000.0, 2000.0, 2200.0, 3000.0, 10000.0,
                        123456.0, 202000.0}) {
        double veq[3];
        // eraLtpequ gives the mean equator pole as a unit vector; its x and y components are the
        // pole's X and Y, compared from -198000 to 202000.
        eraLtpequ(year, veq);
        const cio_xys got = ltp_xys(jd_of_year(year));
        EXPECT_NEAR(got.x, veq[0], 1e-14) << year;
        EXPECT_NEAR(got.y, veq[1], 1e-14) << year;
    }
    const cio_xys j2000 = ltp_xys(2451545.0);
    EXPECT_NEAR(j2000.x / ERFA_DAS2R, 0, 1e-5);
    EXPECT_NEAR(j2000.y / ERFA_DAS2R, 0, 1e-5);
    EXPECT_NEAR(j2000.s / ERFA_DAS2R, 0, 1e-5);
}

// The series hold within 200 000 years; beyond, the time is clamped instead of the pole leaving the sphere.
TEST(LongTermPrecession, FarDatesAreClampedAndFinite) {
    const cio_xys edge = ltp_xys(jd_of_year(202000));
    // Dates past the clamp, up to DBL_MAX, must return exactly the pole at the 202000 edge; the
    // matrices are only required to stay finite, and negated dates are tried too.
    for (double jd : {jd_of_year(300000), 1e12, DBL_MAX}) {
        const cio_xys far = ltp_xys(jd);
        EXPECT_EQ(far.x, edge.x);
        EXPECT_EQ(far.y, edge.y);
        EXPECT_TRUE(all_finite(long_term_precession_matrix(jd)));
        EXPECT_TRUE(all_finite(earth_orientation(jd).body));
        EXPECT_TRUE(all_finite(earth_orientation(-jd).body));
        EXPECT_TRUE(all_finite(concise_cio_matrix(jd)));
        EXPECT_TRUE(all_finite(precession_matrix_iau2006(-jd)));
    }
    EXPECT_TRUE(std::isfinite(earth_rotation_angle(DBL_MAX)));
}

TEST(LongTermPrecession, SeriesSum) {
    const double pairs[2][2] = {{2, 3}, {5, 7}};
    const double periods[2] = {4, 8};
    EXPECT_EQ(periodic_series_sum(1, 0, pairs, periods), 0);
    EXPECT_EQ(periodic_series_sum(1, -3, pairs, periods), 0);
    // Each row adds its two coefficients times the cosine and sine of 2 pi t / period. With t = 1,
    // the period-4 row (angle pi/2) gives 2 cos + 3 sin = 3, the period-8 row gives the pi/4
    // terms, and a count of zero or below gives 0.
    EXPECT_NEAR(periodic_series_sum(1, 2, pairs, periods),
                3 + 5 * std::cos(M_PI / 4) + 7 * std::sin(M_PI / 4), 1e-12);
}

// ERFA builds the same precession from other angles; the two truncated series part by t^5.
TEST(PrecessionIau2006, AgreesWithErfaPrecessionMatrix) {
    for (double year : {1700.0, 1900.0, 2000.0, 2024.5, 2150.0, 2300.0}) {
        double rb[3][3], rp[3][3], rbp[3][3];
        eraBp06(jd_of_year(year), 0, rb, rp, rbp);
        // Held to 1e-11 within 300 years of J2000 and loosened to 1e-8 at the year 3000.
        expect_matrix_near(precession_matrix_iau2006(jd_of_year(year)), rp, 1e-11, "precession");
    }
    double rb[3][3], rp[3][3], rbp[3][3];
    eraBp06(jd_of_year(3000), 0, rb, rp, rbp);
    expect_matrix_near(precession_matrix_iau2006(jd_of_year(3000)), rp, 1e-8, "precession 3000");
}

TEST(EarthRotation, AngleAgreesWithErfaOnTheSameUt1) {
    for (double year : {1700.0, 1950.3, 2000.0, 2024.7, 2100.0}) {
        const double tt = jd_of_year(year) + 0.37;
        const double ut1 = jd_tt_to_ut(tt);
        const double expected = eraEra00(ut1, 0);
        // The angle can run past 2 pi, so it and the difference are both reduced modulo 2 pi
        // before comparing.
        const double got = std::fmod(earth_rotation_angle(tt), 2 * M_PI);
        EXPECT_NEAR(std::remainder(got - expected, 2 * M_PI), 0, 1e-9) << year;
    }
    // Away from the Delta T table rows the angle gains 2 pi x 1.0027378119113546 per day.
    const double t0 = jd_of_year(2000.2);
    EXPECT_NEAR(earth_rotation_angle(t0 + 1) - earth_rotation_angle(t0), 2 * M_PI * 1.0027378119113546, 1e-6);
}

TEST(EarthRotation, OrientationAgreesWithIau2006aWithoutPolarMotion) {
    for (double year = 1850; year <= 2150; year += 13.7) {
        const double tt = jd_of_year(year);
        const double ut1 = jd_tt_to_ut(tt);
        double rc2t[3][3];
        // Polar motion is passed as zero, and both matrices are held to 30 mas.
        eraC2t06a(tt, 0, ut1, 0, 0, 0, rc2t);
        const orientation_matrices m = earth_orientation(tt);
        expect_matrix_near(m.body, rc2t, 30 * MAS, "body");
        double x, y, s, rc2i[3][3];
        eraXys06a(tt, 0, &x, &y, &s);
        eraC2ixys(x, y, s, rc2i);
        expect_matrix_near(m.pole, rc2i, 30 * MAS, "pole");
    }
}

// At 200 years from J2000 the long-term series takes over; the pole jumps by a few arcseconds there.
TEST(EarthRotation, SeamAtTwoHundredYears) {
    const double seam = 2451545.0 + 200 * 365.25;
    const cio_xys concise = concise_cio_xys(seam - 1);
    const cio_xys longterm = ltp_xys(seam);
    EXPECT_NEAR(std::fabs(concise.x - longterm.x) / ERFA_DAS2R, 4, 1);
    EXPECT_NEAR(std::fabs(concise.y - longterm.y) / ERFA_DAS2R, 8, 1);
    EXPECT_NEAR(std::fabs(concise.s - longterm.s) / ERFA_DAS2R, 0.7, 0.3);

    const matrix3<double> inside = earth_orientation(seam - 1).pole;
    const matrix3<double> outside = earth_orientation(seam).pole;
    // On the seam itself earth_orientation returns the long-term matrix exactly; one day before,
    // it returns the concise one.
    EXPECT_EQ(outside, long_term_precession_matrix(seam));
    EXPECT_EQ(inside, concise_cio_matrix(seam - 1));
}

}  // namespace

/*
 * Checks angle conversions against ERFA and tabulated examples. The conversions covered are FK4 to
 * FK5 precession, scene directions to right ascension and declination, angles split into hours or
 * degrees with minutes and seconds, and the table-based fast_pow.
 */
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "core/coordinate_conversions.h"
#include "core/fast_pow.h"

namespace {

// fk4_to_fk5 returns southern declinations raised by 360. Subtracting 360 gives ERFA's signed
// value, so 330.27 becomes -29.73.
double wrap_declination(double deg) {
    return deg > 180 ? deg - 360 : deg;
}

TEST(Fk4ToFk5, TabulatedExamples) {
    const ra_dec_deg origin = fk4_to_fk5(0, 0);
    EXPECT_NEAR(origin.ra, 0.64072, 1e-5);
    EXPECT_NEAR(origin.dec, 0.27835, 1e-5);
    const ra_dec_deg south = fk4_to_fk5(10, -30);
    EXPECT_NEAR(south.ra, 10.61211, 1e-4);
    EXPECT_NEAR(south.dec, 330.27391, 1e-4);  // southern declinations come out raised by 360
}

TEST(Fk4ToFk5, AgreesWithErfaWithoutProperMotion) {
    const double positions[][2] = {{0, 0}, {10, -30}, {120, 45}, {250, -75}, {359, 10}, {180, 88}};
    for (const auto& p : positions) {
        double ra, dec, dr, dd, px, rv;
        // Zero proper motions, parallax and radial velocity, with angles converted from degrees to
        // radians.
        eraFk425(p[0] * ERFA_DD2R, p[1] * ERFA_DD2R, 0, 0, 0, 0, &ra, &dec, &dr, &dd, &px, &rv);
        const ra_dec_deg got = fk4_to_fk5(float(p[0]), float(p[1]));
        // Adding 360 before fmod keeps the result in [0, 360) for any angle above -360 degrees.
        const double expected_ra = std::fmod(ra * ERFA_DR2D + 360, 360);
        EXPECT_NEAR(got.ra, expected_ra, 2e-4) << p[0] << " " << p[1];
        EXPECT_NEAR(wrap_declination(got.dec), dec * ERFA_DR2D, 2e-5) << p[0] << " " << p[1];
    }
}

// Scene directions (J2000 ecliptic) against ERFA's ecliptic of J2000; the obliquities differ by 0.04".
TEST(DirectionToRaDec, AgreesWithErfaOnTheJ2000Ecliptic) {
    const double directions[][2] = {{0, 0}, {90, 0}, {0, 90}, {200, -30}, {300, 60}, {359.9, -89}};
    for (const auto& d : directions) {
        const double l = d[0] * ERFA_DD2R, b = d[1] * ERFA_DD2R;
        const vector3<double> v{std::cos(b) * std::cos(l), std::cos(b) * std::sin(l), std::sin(b)};
        double ra = 0, dec = 0;
        eraEceq06(ERFA_DJ00, 0, l, b, &ra, &dec);
        // Scaling by 3 shows that only the direction counts. The RA difference is wrapped by
        // remainder and multiplied by cos(dec), turning it into arc on the sky, so RA is free near
        // the poles.
        const ra_dec_rad got = direction_to_ra_dec(v * 3);
        EXPECT_GE(got.ra, 0);
        EXPECT_LT(got.ra, 2 * M_PI);
        EXPECT_NEAR(std::cos(dec) * std::remainder(got.ra - eraAnp(ra), 2 * M_PI), 0, 1e-6)
            << d[0] << " " << d[1];
        EXPECT_NEAR(got.dec, dec, 1e-6) << d[0] << " " << d[1];
    }
    // A zero vector gives zero RA and declination instead of NaN.
    const ra_dec_rad none = direction_to_ra_dec({});
    EXPECT_EQ(none.ra, 0);
    EXPECT_EQ(none.dec, 0);
}

// Whole turns drop out (past 491,520 degrees the hours would not fit 16 bits); NaN and infinity give zeros.
TEST(DegreesToHms, Table) {
    struct Case {
        double degrees;
        int hours, minutes;
        float seconds;
    } cases[] = {
        {100.5, 6, 42, 0.0f},   {359.999, 23, 59, 59.76f}, {15, 1, 0, 0.0f},
        {-30.25, -2, -1, 0.0f}, {370, 0, 40, 0.0f},        {-370, 0, -40, 0.0f},
        {491520, 8, 0, 0.0f},   {-491520.5, -8, -2, 0.0f}, {7200000100.5, 6, 42, 0.0f},
        {1e300, 0, 0, 0.0f},    {HUGE_VAL, 0, 0, 0.0f},    {-HUGE_VAL, 0, 0, 0.0f},
        {NAN, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        // Example: 100.5 degrees is 6.7 h, so 6 h 42 min 0 s. Negative input makes hours and
        // minutes negative, and 370 degrees keeps only its 10-degree remainder, 0 h 40 min.
        const hms out = degrees_to_hms(c.degrees);
        EXPECT_EQ(out.hours, c.hours) << c.degrees;
        EXPECT_EQ(out.minutes, c.minutes) << c.degrees;
        EXPECT_NEAR(out.seconds, c.seconds, 0.001) << c.degrees;
    }
}

TEST(FastPow, FollowsPowfWithinTableResolution) {
    for (float x : {1.0f, 0.5f, 2.2f, -0.7f}) {
        const fast_pow p(x);
        for (float v = 1e-4f; v < 1e4f; v *= 1.37f) {
            const float expected = std::pow(v, x);
            // Across eight decades of v in steps of 1.37, the ratio to powf must lie within |x| /
            // 1024 plus a small floor.
            EXPECT_NEAR(p(v) / expected, 1.0f, std::abs(x) / 1024 + 1e-6) << x << " " << v;
        }
    }
}

TEST(FastPow, EdgeValues) {
    const fast_pow p(0.5f);
    // Negative input, -0 included, gives 0. An input of +0 gives 2^(-127 x), so the two zeros
    // differ.
    EXPECT_EQ(p(-1.0f), 0);
    EXPECT_EQ(p(-0.0f), 0);
    EXPECT_EQ(p(0.0f), std::pow(2.0f, -127 * 0.5f));
    EXPECT_EQ(fast_pow()(2.0f), 0);  // no tables
}

}  // namespace

// Sign apart from the parts, so a declination between -1 and 0 keeps its minus; seconds not rounded.
TEST(DegreesToDms, Table) {
    struct Case {
        double degrees;
        bool negative;
        int deg, minutes;
        float seconds;
    } cases[] = {
        {-0.5, true, 0, 30, 0.0f},     {0.5, false, 0, 30, 0.0f}, {23.5125, false, 23, 30, 45.0f},
        {-89.99, true, 89, 59, 24.0f}, {0, false, 0, 0, 0.0f},    {NAN, false, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
        // Example: -0.5 keeps negative true with 0 degrees and 30 minutes, and -89.99 gives 89
        // degrees 59 minutes 24 seconds.
        const dms_angle out = degrees_to_dms(c.degrees);
        EXPECT_EQ(out.negative, c.negative) << c.degrees;
        EXPECT_EQ(out.degrees, c.deg) << c.degrees;
        EXPECT_EQ(out.minutes, c.minutes) << c.degrees;
        EXPECT_NEAR(out.seconds, c.seconds, 0.01) << c.degrees;
    }
}

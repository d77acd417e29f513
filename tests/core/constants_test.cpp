/*
 * Pins shared constants and frame rotations. Float constants are compared bit for bit and double
 * constants exactly. The galactic, equatorial and ecliptic matrices are checked against tabulated
 * values, known sky directions and ERFA.
 */
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "core/constants.h"
#include "core/overlay_distances.h"

namespace {

// Bit patterns: a float is the nearest float of the decimal listed with it.
TEST(Constants, LengthUnitsAreBitExact) {
    struct Case {
        const char* name;
        float value, expected;
    } floats[] = {
        {"AU_IN_KM", AU_IN_KM, 1.49597872e8f},
        {"KM_TO_AU", KM_TO_AU, 6.684587e-9f},
        {"LY_IN_KM", LY_IN_KM, 9.460731e12f},
        {"KM_TO_LY", KM_TO_LY, 1.0570008e-13f},
        {"PC_IN_KM", PC_IN_KM, 3.0856775e13f},
        {"KM_TO_PC", KM_TO_PC, 3.2407792e-14f},
        {"AU_IN_PC", AU_IN_PC, 4.848137e-6f},
        {"PC_IN_AU", PC_IN_AU, 206264.8125f},
        {"PC_IN_LY", PC_IN_LY, 3.2615638f},
        {"LY_IN_PC", LY_IN_PC, 0.3066014f},
        {"GALACTIC_CENTER_RA_DEG", GALACTIC_CENTER_RA_DEG, 266.40509033203125f},
        {"GALACTIC_CENTER_DEC_DEG", GALACTIC_CENTER_DEC_DEG, -28.936176f},
        {"GALACTIC_POLE_RA_DEG", GALACTIC_POLE_RA_DEG, 192.85951f},
        {"GALACTIC_POLE_DEC_DEG", GALACTIC_POLE_DEC_DEG, 27.128336f},
        {"OVERLAY_HIDE_DIST", OVERLAY_HIDE_DIST, 0.004848137f},
        {"OVERLAY_FADE_DIST", OVERLAY_FADE_DIST, 0.0019392548f},
        {"CMB_RADIUS", CMB_RADIUS, 4.2310994e9f},
        {"OORT_RADIUS_INNER", OORT_RADIUS_INNER, 0.009696274f},
        {"OORT_RADIUS_OUTER", OORT_RADIUS_OUTER, 0.09696274f},
        {"OORT_RADIUS_LIMIT", OORT_RADIUS_LIMIT, 0.9696274f},
        {"oort_object_size", oort_object_size, 0.09696274f},
    };
    // bit_cast compares the stored bits, so a constant that rounds to a neighbouring float fails.
    // EXPECT_FLOAT_EQ would accept a difference of up to 4 ulps.
    for (const Case& c : floats)
        EXPECT_EQ(std::bit_cast<uint32_t>(c.value), std::bit_cast<uint32_t>(c.expected)) << c.name;

    // Double constants must match these literals exactly.
    EXPECT_EQ(AU_IN_M, 149597870690.98932);
    EXPECT_EQ(LY_IN_M, 9460730472580800.0);
    EXPECT_EQ(PC_IN_M, 3.0856775813175964e16);
    EXPECT_EQ(M_TO_PC, 3.2407792896268704e-17);
    EXPECT_EQ(SGR_A_LENS_SCALE, 3.878509596688673e-7);
    EXPECT_EQ(SGR_A_OBJECT_SIZE, 2.3271057580132036e-6);
    // Pins that ARCSEC_IN_RAD does not hold the double nearest to pi / 648000.
    EXPECT_NE(ARCSEC_IN_RAD, M_PI / 648000);
}

TEST(Constants, SinglePrecisionRoundingsShow) {
    // In float, a constant times its reciprocal rounds to 0.99999994, one step below 1. CMB_RADIUS
    // is a multiple of 256, the float spacing between 2^31 and 2^32.
    EXPECT_EQ(KM_TO_PC * PC_IN_KM, 0.99999994f);
    EXPECT_EQ(CMB_RADIUS, 4231099392.0f);
}

TEST(FrameMatrices, TabulatedValues) {
    const double gal_to_eq[9] = {-0.0548741035, 0.4941107929,  -0.8676653504, -0.8734371662, -0.4448286593,
                                 -0.1980767101, -0.4838350415, 0.7469819188,  0.4559850991};
    const double gal_to_ecl[9] = {-0.0548741035, 0.4941107929,  -0.8676653504, -0.9938214572, -0.1109899891,
                                  -0.0003513822, -0.0964766390, 0.8622851880,  0.4971485394};
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(MAT_GAL_TO_EQ.m[i], gal_to_eq[i], 1e-10) << i;
        EXPECT_NEAR(MAT_GAL_TO_ECL.m[i], gal_to_ecl[i], 1e-10) << i;
        // Each inverse must be the exact transpose of its matrix, element for element.
        EXPECT_EQ(MAT_EQ_TO_GAL.m[i], MAT_GAL_TO_EQ.transposed().m[i]);
        EXPECT_EQ(MAT_ECL_TO_GAL.m[i], MAT_GAL_TO_ECL.transposed().m[i]);
    }
    // The image of the ecliptic pole is the matrix's third column; its y and z are -sin and cos of
    // the obliquity.
    const vector3<double> pole = MAT_ECL_TO_EQ * vector3<double>{0, 0, 1};
    EXPECT_NEAR(pole.y, -0.3977771381, 1e-10);
    EXPECT_NEAR(pole.z, 0.9174820698, 1e-10);
}

TEST(FrameMatrices, GalacticCentreAndPoleInTheScene) {
    // A point 8000 units toward the galactic centre, expressed in ecliptic scene coordinates.
    const vector3<double> centre = MAT_GAL_TO_ECL * vector3<double>{8000, 0, 0};
    EXPECT_NEAR(centre.x, -439.0, 0.05);
    EXPECT_NEAR(centre.y, -7950.6, 0.05);
    EXPECT_NEAR(centre.z, -771.8, 0.05);
    const vector3<double> pole = MAT_GAL_TO_ECL * vector3<double>{0, 0, 1};
    // The galactic pole sits at ecliptic latitude 29.81 degrees and longitude 180.02 degrees.
    EXPECT_NEAR(std::asin(pole.z) / DEG_TO_RAD, 29.81, 0.005);
    EXPECT_NEAR(std::atan2(pole.y, pole.x) / DEG_TO_RAD + 360, 180.02, 0.005);
}

// ERFA's galactic frame is built from unrounded directions: agreement to a few microradians.
TEST(FrameMatrices, AgreeWithErfa) {
    const double directions[][2] = {{0, 0}, {1, 0.5}, {4, -1}, {2.5, 1.2}, {5.9, -0.3}};
    for (const auto& d : directions) {
        double l, b;
        // Both sides are compared as unit vectors, which avoids the longitude wrap and the
        // singularity at the poles.
        eraIcrs2g(d[0], d[1], &l, &b);
        const vector3<double> eq{std::cos(d[0]) * std::cos(d[1]), std::sin(d[0]) * std::cos(d[1]),
                                 std::sin(d[1])};
        const vector3<double> expected{std::cos(l) * std::cos(b), std::sin(l) * std::cos(b), std::sin(b)};
        const vector3<double> got = MAT_EQ_TO_GAL * eq;
        EXPECT_LT((got - expected).norm(), 5e-6);
    }
    // 23.43929 degrees against the IAU 2006 obliquity at J2000 (84381.406").
    const double obliquity = std::acos(MAT_ECL_TO_EQ(1, 1));
    EXPECT_NEAR(obliquity, eraObl06(ERFA_DJ00, 0), 2e-7);
}

}  // namespace

/*
 * Tests the orientation functions for planets, satellites and small bodies against matrices
 * rebuilt from their own rotation elements with ERFA rotations, and then tests the body rotation
 * table and its refresh gate. Each family turns right ascension, declination and rotation angle
 * (degrees) into a pole matrix and a body matrix, both built on the scene's ecliptic-to-equatorial
 * rotation. The Earth is checked against ERFA's IAU 2006/2000A celestial-to-terrestrial matrix,
 * and the Moon against ERFA's Moon98 position. The table tests register keyed entries, update them
 * at a date and read the cached matrices back, which only change once the date moves by a
 * hundredth of a second.
 */
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cfloat>
#include <cmath>

#include "core/body_orientation.h"
#include "core/body_rotation_table.h"
#include "core/concise_precession_nutation.h"
#include "core/time_scales.h"
#include "matrix_checks.h"
#include "support/vector_checks.h"

namespace {

// The J2000 mean obliquity in arcseconds, turned into radians; it is the tilt between the scene's
// ecliptic frame and the equator.
constexpr double OBLIQUITY_J2000 = 84381.448 * ERFA_DAS2R;

// The ecliptic-to-equatorial rotation, built with ERFA's own rotations.
void ecliptic_to_equatorial(double s[3][3]) {
    eraIr(s);
    // eraRx premultiplies, so starting from the identity s becomes R1(-obliquity), which takes
    // ecliptic coordinates to equatorial ones; callers premultiply further rotations onto it.
    eraRx(-OBLIQUITY_J2000, s);
}

// A direction in the J2000 equator, expressed in the scene's ecliptic frame.
vector3<double> scene_direction(const double equatorial[3]) {
    // eraTrxp takes non-const arrays, so the const input is copied before use.
    double s[3][3], ecliptic[3], copy[3] = {equatorial[0], equatorial[1], equatorial[2]};
    ecliptic_to_equatorial(s);
    // The transposed product inverts the rotation, taking the equatorial vector into ecliptic
    // coordinates.
    eraTrxp(s, copy, ecliptic);
    return to_vector(ecliptic);
}

// Bundles one family's element function, orientation function and type count, so the loops below
// treat all three families alike.
struct body_case {
    const char* name;
    rotation_elements (*elements)(int, double);
    orientation_matrices (*orientation)(int, double);
    int types;
};

const body_case BODY_FAMILIES[] = {
    {"planet", planet_rotation_elements, planet_orientation, PLANET_ROTATION_TYPES},
    {"satellite", satellite_rotation_elements, satellite_orientation, SATELLITE_ROTATION_TYPES},
    {"small body", small_object_rotation_elements, small_object_orientation, SMALL_BODY_ROTATION_TYPES},
};

// Pole matrix = R1(90 - dec) R3(90 + ra) S, body = R3(W) pole; the pole matrix takes the body's north
// pole to (0, 0, 1), and so does the body matrix.
TEST(BodyOrientation, EveryPoleMapsToTheRotationAxis) {
    for (const body_case& family : BODY_FAMILIES)
        for (int type = 0; type <= family.types; ++type) {
            if (family.elements == planet_rotation_elements && type == 2) continue;  // the Earth, below
            // Each type is checked at J2000.0 and at one date on either side of it.
            for (double jd : {2451545.0, 2378497.25, 2488070.75}) {
                const std::string what = std::string(family.name) + " " + std::to_string(type);
                const rotation_elements e = family.elements(type, jd);
                const orientation_matrices m = family.orientation(type, jd);
                double expected[3][3];
                // The expected pole matrix is built by premultiplying R3(90 + ra) and then R1(90 -
                // dec) onto the ecliptic-to-equatorial rotation, in the order of the formula
                // above.
                ecliptic_to_equatorial(expected);
                eraRz((90 + e.ra) * ERFA_DD2R, expected);
                eraRx((90 - e.dec) * ERFA_DD2R, expected);
                expect_matrix_near(m.pole, expected, 1e-14, what + " pole");
                // Premultiplying R3(W) onto the already checked pole matrix gives the expected
                // body matrix.
                eraRz(e.w * ERFA_DD2R, expected);
                expect_matrix_near(m.body, expected, 1e-11, what + " body");

                double axis[3];
                // The pole as an equatorial unit vector, brought into the scene frame below before
                // the matrix acts on it.
                eraS2c(e.ra * ERFA_DD2R, e.dec * ERFA_DD2R, axis);
                const vector3<double> mapped = m.pole * scene_direction(axis);
                EXPECT_NEAR(mapped.z, 1, 1e-14) << what;
                // R3(W) turns about z, so the body matrix must keep the pole on the z axis as
                // well.
                EXPECT_NEAR((m.body * scene_direction(axis)).z, 1, 1e-14) << what;
            }
        }
}

TEST(BodyOrientation, PublishedElements) {
    // At J2000.0 planet 3 must return exactly these elements; EXPECT_DOUBLE_EQ allows only a few
    // ulps.
    const rotation_elements mars = planet_rotation_elements(3, 2451545.0);
    EXPECT_DOUBLE_EQ(mars.ra, 317.68143);
    EXPECT_DOUBLE_EQ(mars.dec, 52.8865);
    EXPECT_DOUBLE_EQ(mars.w, 176.63);
    const rotation_elements planet = planet_rotation_elements(9, 2451545.0);
    EXPECT_EQ(planet.ra, 0);
    EXPECT_EQ(planet.dec, 0);
    EXPECT_EQ(planet.w, 0);
    // Indices -1 and 13 must still give a pole at declination 90, and a satellite a rotation angle
    // of zero.
    for (int type : {-1, 13}) {
        const rotation_elements satellite = satellite_rotation_elements(type, 2460000.5);
        EXPECT_EQ(satellite.dec, 90);
        EXPECT_EQ(satellite.w, 0);
        EXPECT_EQ(small_object_rotation_elements(type, 2460000.5).dec, 90);
    }
    // Ecliptic poles of the small bodies 2 and 4, turned into the equator.
    const rotation_elements south = small_object_rotation_elements(2, 2451545.0);
    // The south ecliptic pole lies at right ascension 90 and declination -(90 - obliquity);
    // 23.43929 is the obliquity above in degrees.
    EXPECT_NEAR(south.dec, -(90 - 23.43929), 1e-6);
    EXPECT_NEAR(south.ra, 90, 1e-6);
    double ecliptic[3], equatorial[3], s[3][3];
    // The expected pole of small body 4 is given in ecliptic longitude and latitude and rotated
    // into the equator the same way as the scene frame.
    eraS2c(45 * ERFA_DD2R, -1.53588974175501, ecliptic);
    ecliptic_to_equatorial(s);
    eraRxp(s, ecliptic, equatorial);
    double ra, dec;
    eraC2s(equatorial, &ra, &dec);
    const rotation_elements tilted = small_object_rotation_elements(4, 2451545.0);
    EXPECT_NEAR(tilted.ra, ra * ERFA_DR2D, 1e-4);
    EXPECT_NEAR(tilted.dec, dec * ERFA_DR2D, 1e-4);
}

TEST(BodyOrientation, EarthAgreesWithIau2006a) {
    for (double jd : {2415020.5, 2451545.0, 2460000.5, 2488070.25}) {
        double rc2t[3][3], s[3][3], expected[3][3];
        // TT is passed as one part and UT1 comes from the module's own conversion; polar motion is
        // set to zero.
        eraC2t06a(jd, 0, jd_tt_to_ut(jd), 0, 0, 0, rc2t);
        ecliptic_to_equatorial(s);
        // rc2t times s takes scene ecliptic coordinates to the terrestrial frame, which is what
        // the Earth's body matrix must do.
        eraRxr(rc2t, s, expected);
        const orientation_matrices m = planet_orientation(2, jd);
        // The tolerance is 30 milliarcseconds in radians.
        expect_matrix_near(m.body, expected, 30 * ERFA_DAS2R / 1000, "earth body");

        const cio_xys pole = concise_cio_xys(jd);
        // The CIP unit vector is rebuilt from its X and Y components, with z taken from the unit
        // norm.
        const double cip[3] = {pole.x, pole.y, std::sqrt(1 - pole.x * pole.x - pole.y * pole.y)};
        // The concise matrix is of second order: its fourth-order terms stay below 1e-8.
        EXPECT_NEAR((m.pole * scene_direction(cip)).z, 1, 1e-8);
        EXPECT_NEAR((m.body * scene_direction(cip)).z, 1, 1e-8);
    }
}

// The Earth seen from the Moon stays within the librations (about 8 degrees) of the sub-Earth point
// (0, 0): a sign or term error in the Moon's model moves it far away.
TEST(BodyOrientation, MoonFacesTheEarth) {
    // About forty dates spread from 1900 to 2100.
    for (double jd = 2415020.5; jd < 2488070.5; jd += 1733.37) {
        double pv[2][3];
        eraMoon98(jd, 0, pv);
        // eraMoon98 gives the Moon's geocentric position; negating it gives the direction from the
        // Moon to the Earth.
        const double to_earth[3] = {-pv[0][0], -pv[0][1], -pv[0][2]};
        const vector3<double> v =
            (satellite_orientation(0, jd).body * scene_direction(to_earth)).normalized();
        // The Earth's longitude and latitude in the Moon's body frame must both stay under 10
        // degrees.
        EXPECT_LT(std::fabs(std::atan2(v.y, v.x) * ERFA_DR2D), 10) << jd;
        EXPECT_LT(std::fabs(std::asin(v.z) * ERFA_DR2D), 10) << jd;
    }
}

TEST(BodyOrientation, FiniteForAnyFiniteDate) {
    // Dates out to ±DBL_MAX must still give finite body matrices for every family.
    for (double jd : {-DBL_MAX, -1e15, 1e15, DBL_MAX})
        for (const body_case& family : BODY_FAMILIES)
            for (int type = 0; type < family.types; ++type)
                EXPECT_TRUE(all_finite(family.orientation(type, jd).body))
                    << family.name << type << " " << jd;
}

TEST(BodyRotationTable, KeysIndicesAndBounds) {
    const int moon = append_body_rotation(ROTATION_SATELLITE, 0, "SAT_E_MOON");
    // A family number outside the known ones is still stored and given an index.
    const int stray = append_body_rotation(7, 0, "NOT_A_FAMILY");
    EXPECT_EQ(rotation_index_of("SAT_E_MOON"), moon);
    EXPECT_EQ(rotation_index_of("NOT_A_FAMILY"), stray);
    EXPECT_EQ(rotation_index_of("SAT_X_NEVER_LOADED"), -1);
    EXPECT_EQ(size_t(stray), body_rotations.size() - 1);

    const int size = int(body_rotations.size());
    // Indices outside the table must be ignored by the update without touching memory.
    update_body_rotation(-1, 2451545.0);
    update_body_rotation(size, 2451545.0);
    update_body_rotation(moon, 2451545.0);
    EXPECT_EQ(get_rotation_matrix(moon, true), satellite_orientation(0, 2451545.0).body);
    EXPECT_EQ(get_rotation_matrix(moon, false), satellite_orientation(0, 2451545.0).pole);
    EXPECT_EQ(get_rotation_matrix(-1, true), matrix3<double>::identity());
    EXPECT_EQ(get_rotation_matrix(size, false), matrix3<double>::identity());

    update_body_rotations(2455555.5);
    // The update skips an entry of an unknown family, so its matrix stays the identity.
    EXPECT_EQ(get_rotation_matrix(stray, true), matrix3<double>::identity());  // unknown family skipped
    EXPECT_EQ(SATELLITE_ROTATION_KEYS[5], std::string("SAT_J_GANUMEDE"));
    EXPECT_EQ(SMALL_BODY_ROTATION_KEYS[4], std::string("MP_101955"));
}

TEST(BodyRotationTable, RefreshOnlyAfterAHundredthOfASecond) {
    const int moon = append_body_rotation(ROTATION_SATELLITE, 0, "SAT_E_MOON");
    // A hundredth of a second expressed in days.
    const double jd = 2433333.25, hundredth = 0.01 / 86400;
    update_body_rotations(jd);
    EXPECT_EQ(get_rotation_matrix(moon, true), satellite_orientation(0, jd).body);
    // A move of half a hundredth keeps the cached matrix from the first date.
    update_body_rotations(jd + 0.5 * hundredth);
    EXPECT_EQ(get_rotation_matrix(moon, true), satellite_orientation(0, jd).body);
    update_body_rotations(jd + 2 * hundredth);
    EXPECT_EQ(get_rotation_matrix(moon, true), satellite_orientation(0, jd + 2 * hundredth).body);
}

TEST(RefreshGate, FirstEvaluationAlwaysRuns) {
    refresh_gate gate;
    EXPECT_TRUE(refresh_due(gate, 0.0));
    EXPECT_FALSE(refresh_due(gate, 0.0));
    EXPECT_FALSE(refresh_due(gate, 0.005 / 86400));
    EXPECT_TRUE(refresh_due(gate, 0.02 / 86400));
    // The gate measures from the last date that refreshed, 0.02 s here, not from the last query,
    // so 0.015 s is within the hundredth.
    EXPECT_FALSE(refresh_due(gate, 0.015 / 86400));
    // A move backwards counts too: 0.02 s back to zero is past the hundredth.
    EXPECT_TRUE(refresh_due(gate, 0.0));
}

}  // namespace

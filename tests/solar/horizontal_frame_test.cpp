// The local horizon on the Earth against ERFA: a star's azimuth (from north through east) and
// altitude at known places and times agree with eraHd2ae on the hour angle of date; directions
// that are no direction give the zenith of nothing, not NaN.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "gfx/label.h"
#include "scene/object_table.h"
#include "solar/horizontal_frame.h"
#include "solar/planets.h"

namespace {

class HorizontalFrame : public testing::Test {
  protected:
    void SetUp() override {
        clear();
        load_planets();
    }
    void TearDown() override { clear(); }
    static void clear() {
        planets.clear();
        labels.clear();
        clear_scene_objects();
        body_rotations.clear();
        body_rotation_keys.clear();
    }
};

// A J2000 (GCRS) direction in the scene's ecliptic axes.
vector3<double> scene_direction(double ra_deg, double dec_deg) {
    double p[3], r[3][3], out[3];
    eraS2c(ra_deg * ERFA_DD2R, dec_deg * ERFA_DD2R, p);
    eraIr(r);
    eraRx(OBLIQUITY_J2000_IAU1976, r);
    eraRxp(r, p, out);
    return {out[0], out[1], out[2]};
}

// Azimuth and altitude in degrees of a J2000 direction: precession-nutation to the true equator of
// date, the hour angle from Greenwich apparent sidereal time (UT1 from the observed Delta T, polar
// motion left out).
void erfa_az_alt(double jd_tt, double delta_t, double ra_deg, double dec_deg, double lon_deg, double lat_deg,
                 double& az, double& alt) {
    double p[3], rnpb[3][3], q[3], ra, dec;
    eraS2c(ra_deg * ERFA_DD2R, dec_deg * ERFA_DD2R, p);
    eraPnm06a(jd_tt, 0, rnpb);
    eraRxp(rnpb, p, q);
    eraC2s(q, &ra, &dec);
    const double jd_ut = jd_tt - delta_t / 86400;
    const double ha = eraGst06a(jd_ut, 0, jd_tt, 0) + lon_deg * ERFA_DD2R - ra;
    eraHd2ae(ha, dec, lat_deg * ERFA_DD2R, &az, &alt);
    az /= ERFA_DD2R;
    alt /= ERFA_DD2R;
}

TEST_F(HorizontalFrame, StarsAgreeWithErfa) {
    const int earth = find_object_index(planets[2].key);
    ASSERT_GE(earth, 0);
    struct row {
        double jd_tt, delta_t, ra, dec, lon, lat;  // Delta T in seconds, IERS observed values
    } rows[] = {
        {2460400.8, 69.2, 101.287, -16.716, 139.74, 35.68},  // Sirius over Tokyo
        {2460400.8, 69.2, 37.955, 89.264, 139.74, 35.68},    // Polaris: azimuth near 0
        {2451545.0, 63.8, 279.235, 38.784, -70.0, -30.0},    // Vega from the south
        {2455000.3, 66.0, 213.915, 19.182, 0.0, 51.48},      // Arcturus at Greenwich
        {2458000.6, 69.0, 83.822, -5.391, -155.47, 19.82},   // the Orion Nebula from Hawaii
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.jd_tt);
        update_body_rotations(r.jd_tt);
        const azimuth_altitude ours =
            calc_azimuth_altitude(earth, scene_direction(r.ra, r.dec), r.lon, r.lat);
        double az, alt;
        erfa_az_alt(r.jd_tt, r.delta_t, r.ra, r.dec, r.lon, r.lat, az, alt);
        EXPECT_GE(ours.azimuth, 0);
        EXPECT_LT(ours.azimuth, 2 * M_PI);
        double daz = std::remainder(ours.azimuth / ERFA_DD2R - az, 360.0);
        EXPECT_NEAR(daz * std::cos(alt * ERFA_DD2R), 0, 0.01);
        EXPECT_NEAR(ours.altitude / ERFA_DD2R, alt, 0.01);
    }
}

TEST_F(HorizontalFrame, NoDirectionGivesNoNaN) {
    update_body_rotations(2451545.0);
    const int earth = find_object_index(planets[2].key);
    const azimuth_altitude none = calc_azimuth_altitude(earth, {0, 0, 0}, 10, 20);
    EXPECT_EQ(none.azimuth, 0);
    EXPECT_EQ(none.altitude, 0);
    // At the pole the frame stays finite.
    const matrix3<double> pole = calc_horizontal_frame(2, 0, 90);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(pole.row(i).norm(), 1, 1e-12);
}

}  // namespace

// The local horizon on the Earth against ERFA: a star's azimuth (from north through east) and
// altitude at known places and times agree with eraHd2ae on the hour angle of date; directions
// that are no direction give the zenith of nothing, not NaN.
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_records.h"
#include "gfx/label.h"
#include "script/object_table.h"
#include "solar/horizontal_frame.h"
#include "solar/planets.h"
#include "support/erfa_horizon.h"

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

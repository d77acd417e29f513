// From Tokyo at a fixed date, the Sun's direction that the planetarium view takes for the Sun's entry
// and its daylight test, in the site's horizontal frame, against ERFA's observed azimuth and
// altitude without refraction.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/angle_units.h"
#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_tables.h"
#include "display/planetarium_composition.h"
#include "scene/locations.h"
#include "scene/surface_frames.h"
#include "script/object_table.h"
#include "support/planet_records.h"

namespace {

// The planet index used for the Earth's records, its object and its rotation entry.
constexpr int earth = 2;

struct sky_place {
    double azimuth = 0, altitude = 0;  // degrees
};

// The Sun's astrometric direction from the geocentre, then ERFA's observed place at the site.
sky_place erfa_sun(double utc1, double utc2, double longitude, double latitude) {
    double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0;
    eraUtctai(utc1, utc2, &tai1, &tai2);
    eraTaitt(tai1, tai2, &tt1, &tt2);
    double pvh[2][3], pvb[2][3];
    eraEpv00(tt1, tt2, pvh, pvb);
    double ra = 0, dec = 0;
    double to_sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
    eraC2s(to_sun, &ra, &dec);
    double aob = 0, zob = 0, hob = 0, dob = 0, rob = 0, eo = 0;
    // Proper motion, parallax, radial velocity, UT1-UTC, height and polar motion are zero, and the
    // pressure argument is 0, which turns off refraction in ERFA.
    eraAtco13(eraAnp(ra), dec, 0, 0, 0, 0, utc1, utc2, 0, longitude * DEG_TO_RAD, latitude * DEG_TO_RAD, 0, 0,
              0, 0, 15, 0.5, 0.55, &aob, &zob, &hob, &dob, &rob, &eo);
    return {aob * RAD_TO_DEG, 90 - zob * RAD_TO_DEG};
}

class PlanetariumSun : public testing::Test {
  protected:
    planet_records_guard planet_records;
    vector3<double> saved_sun = sun_position;

    void SetUp() override {
        // Planet records for the test, with the Earth given its table radius.
        set_plain_planets(9, planet_rows[earth].radius, earth);
        clear_scene_objects();
        body_rotations.clear();
        // The Earth's rotation becomes entry 0, the one update_body_rotation(0, ...) turns to each
        // test time.
        append_body_rotation(ROTATION_PLANET, earth, "EARTH");
    }
    void TearDown() override {
        sun_position = saved_sun;
        clear_scene_objects();
        body_rotations.clear();
    }
};

}  // namespace

TEST_F(PlanetariumSun, SunDirectionFromTokyoAgreesWithErfa) {
    const location tokyo = default_location();
    // Morning, noon and evening of one day, UTC.
    for (const double hours : {23.0, 3.0, 8.0}) {
        // A two-part Julian date, midnight plus the fraction of the day, in the form ERFA takes.
        const double utc1 = 2460390.5, utc2 = hours / 24;
        // Adding 69.184 seconds, converted to days, gives the TT date that the scene's position
        // and rotation functions take.
        const double jd_tt = utc1 + utc2 + 69.184 / 86400;
        update_body_rotation(0, jd_tt);
        // The Sun at the scene origin.
        sun_position = {};
        kvl_draw_struct draw;
        draw.target_index = register_object(kvl_object(OBJECT_PLANET, earth, 0, 0), "PLNT_EARTH");
        // The site's geodetic offset from the Earth's centre is in metres, so M_TO_PC scales it
        // before it is added to the Earth's position.
        draw.camera.position =
            planet_position(earth, jd_tt) + geodetic_to_scene(tokyo.longitude, tokyo.latitude, 0) * M_TO_PC;
        const matrix3<double> frame =
            local_horizontal_frame(scene_object(draw.target_index), tokyo.longitude, tokyo.latitude);
        const vector3<double> local =
            (frame.transposed() * (sun_position - draw.camera.position)).normalized();
        // The atan2 takes the frame's -x as north and +y as east, giving a north-through-east
        // azimuth like ERFA's; asin of z is the altitude.
        const double azimuth = std::atan2(local.y, -local.x) * RAD_TO_DEG;
        const double altitude = std::asin(local.z) * RAD_TO_DEG;
        const sky_place expected = erfa_sun(utc1, utc2, tokyo.longitude, tokyo.latitude);
        EXPECT_NEAR(altitude, expected.altitude, 0.05) << hours << " h";
        // std::remainder wraps the difference into -180..180 degrees, so values either side of
        // 0/360 still compare close.
        EXPECT_NEAR(std::remainder(azimuth - expected.azimuth, 360), 0, 0.05) << hours << " h";
        // altitude_above_horizon returns radians; it must agree with the frame computed here
        // almost exactly, not just to ERFA's tolerance.
        EXPECT_NEAR(altitude_above_horizon(draw, sun_position) * RAD_TO_DEG, altitude, 1e-6) << hours << " h";
    }
}

// The sky over Tokyo drawn off-screen: a blue zenith at noon through both meshes, nothing at midnight,
// the Sun's altitude in the sky's local frame against ERFA's Earth rotation and eraHd2ae, and the air's
// horizon level in that frame.
#include <GL/glew.h>
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/body_positions.h"
#include "core/body_rotation_table.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/planet_tables.h"
#include "core/satellite_records.h"
#include "core/seam.h"
#include "formats/modes.h"
#include "gfx/kvl_draw_struct.h"
#include "scene/landing_site.h"
#include "scene/surface_frames.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "support/earth_ground.h"
#include "support/gl_test_context.h"
#include "surface/planet_atmospheres.h"
#include "surface/sky_from_ground.h"

namespace {

constexpr int size = 64;
constexpr int earth = GROUND_EARTH;
constexpr double DEG = M_PI / 180;

const utc_instant NOON{2460482.5, 3.0 / 24};       // 2024-06-21 03:00 UTC, noon in Tokyo
const utc_instant MIDNIGHT{2460482.5, 15.0 / 24};  // 15:00 UTC

class SkyFromGroundGl : public gl_test {
  protected:
    vector3<double> saved_sun = sun_position;
    kvl_draw_struct draw;
    location site;

    void SetUp() override {
        gl_test::SetUp();
        draw_offscreen(size, size);
        set_up_earth_ground(draw);
        set_mode_if_valid(ATMOSPHERE, 1);
        init_planet_atmospheres();
        site = current_location();
    }
    void TearDown() override {
        sun_position = saved_sun;
        set_mode_if_valid(ATMOSPHERE, 0);
        tear_down_earth_ground();
        gl_test::TearDown();
    }

    void stand_at(const utc_instant& t) {
        stand_on_earth(draw, site, t);
        planet_positions[earth] = planet_position(earth, t.tt());
    }
    // Looks at the zenith with a square view `view_angle` degrees across; the sky sphere about the eye.
    void look_up(double view_angle) {
        const matrix3<double> frame =
            local_horizontal_frame(scene_object(draw.target_index), site.longitude, site.latitude);
        // Eye x south, y east... : eye -z the zenith.
        const vector3<double> zenith = frame.column(2), south = frame.column(0), east = frame.column(1);
        const matrix3<double> eye = matrix3<double>::from_rows(east, south, -zenith);
        const double t = std::tan(view_angle / 2 * DEG), n = 0.1;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glFrustum(-t * n, t * n, -t * n, t * n, n, 1000);
        load_eye_rotation(eye);
        draw.view_angle = float(view_angle);
        draw.render_camera.near_frustum =
            frustum(float(-t * n), float(t * n), float(-t * n), float(t * n), float(n), 1000);
        draw.use_near_planes = true;
        clear_to(0.2f, 0.3f, 0.4f, 1);
    }
};

TEST_F(SkyFromGroundGl, TheNoonZenithIsBlueThroughEitherMeshAndMidnightLeavesTheView) {
    stand_at(NOON);
    for (const double angle : {60.0, 120.0}) {
        SCOPED_TRACE(angle);
        look_up(angle);
        EXPECT_EQ(sky_uses_frustum_mesh(draw), angle < 90);
        draw_sky_from_ground(draw, 100);
        for (const auto& [x, y] :
             {std::pair{size / 2, size / 2}, std::pair{4, 4}, std::pair{size - 5, size - 5}}) {
            const rgba p = pixel_at(x, y);
            EXPECT_GT(p.b, p.r + 20) << p;
            EXPECT_GT(p.b, 120) << p;
        }
    }
    stand_at(MIDNIGHT);
    look_up(60);
    const rgba cleared = pixel_at(size / 2, size / 2);
    draw_sky_from_ground(draw, 100);
    EXPECT_EQ(pixel_at(size / 2, size / 2), cleared);
}

TEST_F(SkyFromGroundGl, TheSunsAltitudeAgreesWithErfa) {
    for (const utc_instant t :
         {NOON, MIDNIGHT, utc_instant{2460390.5, 22.5 / 24}, utc_instant{2460300.5, 7.0 / 24}}) {
        stand_at(t);
        vector3<double> sun;
        ASSERT_TRUE(sky_sun_direction(draw, sun));
        // The Sun's geocentric direction in the CIRS, its hour angle from the Earth rotation angle.
        double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0, ut11 = 0, ut12 = 0, pvh[2][3], pvb[2][3], rc2i[3][3],
               cirs[3];
        eraUtctai(t.utc1, t.utc2, &tai1, &tai2);
        eraTaitt(tai1, tai2, &tt1, &tt2);
        eraUtcut1(t.utc1, t.utc2, 0, &ut11, &ut12);
        eraEpv00(tt1, tt2, pvh, pvb);
        eraC2i06a(tt1, tt2, rc2i);
        double to_sun[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
        eraRxp(rc2i, to_sun, cirs);
        double ra = 0, dec = 0, azimuth = 0, altitude = 0;
        eraC2s(cirs, &ra, &dec);
        const double hour_angle = eraAnpm(eraEra00(ut11, ut12) + site.longitude * DEG - ra);
        eraHd2ae(hour_angle, dec, site.latitude * DEG, &azimuth, &altitude);
        EXPECT_NEAR(std::asin(sun.z) / DEG, altitude / DEG, 0.05) << t.utc1 + t.utc2;
        // The local frame's x points south and y east.
        EXPECT_NEAR(std::atan2(sun.y, -sun.x) / DEG, eraAnpm(azimuth) / DEG, 0.1) << t.utc1 + t.utc2;
    }
}

// The camera stands on the ellipsoid, where the radius leans 0.18 degrees from Tokyo's zenith; the air
// must still lie level in the frame of the sky's directions. With the Sun overhead, the sky a little
// above the horizon is the same all round: a lean would brighten one side and dim the other.
TEST_F(SkyFromGroundGl, WithTheSunOverheadTheSkyIsTheSameAllRoundTheHorizon) {
    stand_at(NOON);
    const matrix3<double> frame =
        local_horizontal_frame(scene_object(draw.target_index), site.longitude, site.latitude);
    sun_position = draw.camera.position + frame.column(2) * AU_IN_PC_EXACT;
    for (const double altitude : {0.5, 2.0, 10.0}) {
        SCOPED_TRACE(altitude);
        float south[3] = {};
        const double c = std::cos(altitude * DEG), s = std::sin(altitude * DEG);
        ASSERT_TRUE(planetarium_sky_color(draw, frame * vector3<double>{c, 0, s}, south));
        for (const vector3<double> local :
             {vector3<double>{-c, 0, s}, vector3<double>{0, c, s}, vector3<double>{0, -c, s}}) {
            float rgb[3] = {};
            ASSERT_TRUE(planetarium_sky_color(draw, frame * local, rgb));
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(rgb[i], south[i], 1e-3 * south[i])
                    << local.x << " " << local.y << " channel " << i;
        }
    }
}

}  // namespace

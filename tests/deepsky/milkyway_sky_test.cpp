// The Milky Way sky without GL: where the computed faces put the galactic centre, the fade with the
// distance from the Sun, and the face parameters of the MILKYWAY values.
#include "deepsky/milkyway_sky.h"

#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "script/view_params.h"

namespace {

TEST(milkyway_sky, galactic_centre_texel_lands_on_erfas_centre) {
    // The middle of the negz face is longitude 0, latitude 0 by the face geometry.
    const vector3<double> g = milkyway_face_direction(5, 0.5, 0.5);
    EXPECT_NEAR(g.x, 1, 1e-12);
    const vector3<double> scene = MAT_GAL_TO_ECL * g;
    double ra = 0, dec = 0, p[3];
    eraG2icrs(0, 0, &ra, &dec);
    eraS2c(ra, dec, p);
    double r[3][3];
    eraIr(r);
    eraRx(84381.406 / ERFA_DR2AS, r);
    double e[3];
    eraRxp(r, p, e);
    const double texel = (M_PI / 2) / 512;
    const double angle = std::acos(std::clamp(scene.x * e[0] + scene.y * e[1] + scene.z * e[2], -1.0, 1.0));
    EXPECT_LT(angle, texel);
    // Up the face is north: the top edge's middle lies above the plane.
    EXPECT_GT(milkyway_face_direction(5, 0.5, 1).z, 0.5);
}

TEST(milkyway_sky, alpha_fades_from_2000_to_3000_parsecs) {
    const struct {
        double distance;
        float alpha;
    } cases[] = {{0, 1}, {2000, 1}, {2500, 0.5f}, {3000, 0}, {4000, 0}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(milkyway_sky_alpha(c.distance), c.alpha) << c.distance;
}

TEST(milkyway_sky, mode_two_takes_the_second_brightness_and_halpha) {
    global_settings.milky_way.brightness1 = 1;
    global_settings.milky_way.brightness2 = 8;
    global_settings.milky_way.halpha_brightness[0] = 0.5f;
    global_settings.milky_way.halpha_brightness[1] = 3;
    milkyway_brightness[0] = 2;
    milkyway_brightness[1] = 1;
    halpha_brightness_factor[1] = 0.5f;
    const milkyway_face_params one = milkyway_params_for_mode(1), two = milkyway_params_for_mode(2),
                               ir = milkyway_params_for_mode(3);
    EXPECT_FLOAT_EQ(one.brightness, 2);
    EXPECT_FLOAT_EQ(one.halpha_weight, 0.5f);
    EXPECT_FLOAT_EQ(two.brightness, 8);
    EXPECT_FLOAT_EQ(two.halpha_weight, 1.5f) << "the configured share times the command's factor";
    EXPECT_FLOAT_EQ(ir.halpha_weight, 0);
    milkyway_brightness[0] = milkyway_brightness[1] = 1;
    halpha_brightness_factor[1] = 1;
    global_settings.milky_way.halpha_brightness[0] = global_settings.milky_way.halpha_brightness[1] = 1;
}

}  // namespace

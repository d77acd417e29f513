#include "surface/hapke_exposure.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double cos_deg(double degrees) {
    return std::cos(degrees * M_PI / 180);
}

// The lunar row: the opposition surge makes the full disc twice as bright at its brightest as the
// quarter, and the exposure takes that back; a body with the Sun right behind it shows nothing lit.
TEST(HapkeExposure, TheFullMoonIsTakenDownAndTheQuarterLeftAsItIs) {
    const hapke_row& moon = hapke_params[0];
    EXPECT_GT(hapke_disc_level(moon, cos_deg(0), 0.95), 2 * hapke_disc_level(moon, cos_deg(90), 0.95));
    EXPECT_NEAR(hapke_exposure(moon, cos_deg(90)), 1, 0.02);
    EXPECT_LT(hapke_exposure(moon, cos_deg(0)), 0.5);
    // A crescent is exposed for its body, brighter than its bright limb alone would ask.
    EXPECT_GT(hapke_exposure(moon, cos_deg(120)), 0.823 / hapke_disc_level(moon, cos_deg(120), 0.95) * 1.2);
    EXPECT_EQ(hapke_disc_level(moon, -1, 0.95), 0);
    EXPECT_EQ(hapke_exposure(moon, -1), 4);
}

// The brightest twentieth of the lit disc is brought to 1 at every phase the grid sees lit; past
// the last of them the exposure stays finite, at that phase's.
TEST(HapkeExposure, TheWhiteExposureBringsTheBrightPartToOne) {
    const hapke_row& moon = hapke_params[0];
    for (const double degrees : {0.0, 7.0, 45.0, 90.0, 135.0, 160.0}) {
        SCOPED_TRACE(degrees);
        EXPECT_NEAR(hapke_white_exposure(moon, cos_deg(degrees)) *
                        hapke_disc_level(moon, cos_deg(degrees), 0.95),
                    1, 0.03);
    }
    EXPECT_LT(hapke_white_exposure(moon, cos_deg(0)), 0.5 * hapke_white_exposure(moon, cos_deg(90)));
    const double past = hapke_white_exposure(moon, -1);
    EXPECT_TRUE(std::isfinite(past));
    EXPECT_GE(past, hapke_white_exposure(moon, cos_deg(160)));
}

TEST(HapkeExposure, NothingUnlitOrTurnedAwayReflects) {
    const hapke_uniform_values v = hapke_uniforms_of(hapke_params[0]);
    EXPECT_EQ(hapke_brightness(v, -0.1, 0.5, 0.3), 0);
    EXPECT_EQ(hapke_brightness(v, 0.5, 0, 0.3), 0);
    EXPECT_EQ(hapke_brightness(v, 0.5, -0.2, 0.3), 0);
    EXPECT_GT(hapke_brightness(v, 0.5, 0.5, 0.3), 0);
}

}  // namespace

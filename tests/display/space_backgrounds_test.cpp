// The fades of the space view's backgrounds and scale squares.
#include <gtest/gtest.h>

#include "core/constants.h"
#include "display/scale_square.h"
#include "display/space_backgrounds.h"
#include "formats/settings.h"

namespace {

// The CMB stays invisible up to 0.85 of its radius, is at half brightness at the radius itself and
// at the configured full brightness from 1.15 of the radius outward.
TEST(SpaceBackgrounds, CmbFadesInBetweenItsTwoRadii) {
    const double r = CMB_RADIUS;
    const float full = global_settings.cmb.brightness;
    const struct {
        double distance;
        float alpha;
    } rows[] = {{0, 0}, {0.5 * r, 0}, {0.85 * r, 0}, {r, 0.5f * full}, {1.15 * r, full}, {3 * r, full}};
    for (const auto& row : rows) EXPECT_NEAR(cmb_opacity(row.distance), row.alpha, 1e-5) << row.distance / r;
}

// Fully opaque out to 2000 pc, half at 2500 pc and gone from 3000 pc on.
TEST(SpaceBackgrounds, GalacticCentreBackgroundGoneFrom3000Parsecs) {
    const struct {
        double distance;
        float alpha;
    } rows[] = {{0, 1}, {2000, 1}, {2500, 0.5f}, {3000, 0}, {8000, 0}};
    for (const auto& row : rows)
        EXPECT_NEAR(galactic_center_background_opacity(row.distance), row.alpha, 1e-6) << row.distance;
}

// Zero at or below a ratio of 0.01, 0.9 from 0.05 through 4.4, zero again from 5; 0.03 and 4.7 sit
// halfway up each ramp at 0.45.
TEST(ScaleSquare, OpacityOverTheRatioWindow) {
    const struct {
        float ratio, alpha;
    } rows[] = {{0.005f, 0},  {0.01f, 0},    {0.03f, 0.45f}, {0.05f, 0.9f}, {1, 0.9f},
                {4.4f, 0.9f}, {4.7f, 0.45f}, {5, 0},         {6, 0}};
    for (const auto& row : rows) EXPECT_NEAR(scale_square_opacity(row.ratio), row.alpha, 1e-5) << row.ratio;
}

}  // namespace

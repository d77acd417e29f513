// What the space view's satellites, minor bodies and Oort cloud are drawn with: the Oort cloud's fade
// and stride, the Moon's magnified radii against its eclipse radii, and the minor bodies' black-body
// colour.
#include <gtest/gtest.h>

#include <cmath>

#include "core/constants.h"
#include "core/satellite_records.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "script/mode_check.h"
#include "script/switches.h"
#include "solar/body_radii.h"
#include "solar/oort_cloud.h"
#include "solar/oort_cloud_drawing.h"
#include "solar/small_body_material.h"
#include "solar/sun_drawing.h"

namespace {

TEST(SmallBodyColour, ASunLikeColourIndexGivesTheSunsColour) {
    // 7300 / (0.65 + 0.73) K is the Sun's temperature.
    const auto body = small_body_color(0.65);
    const auto sun = calc_sun_color();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(body[k], sun[k], 1e-4) << k;
    // By the same rule, index 0 gives 7300 / 0.73 = 10000 K and 1.2 gives 7300 / 1.93 ≈ 3782 K, so
    // the first must be bluer and the second redder.
    const auto blue = small_body_color(0), red = small_body_color(1.2);
    EXPECT_GT(blue[2], blue[0]);
    EXPECT_GT(red[0], red[2]);
}

TEST(OortCloudDrawing, FadeAndStride) {
    const double radius = OORT_RADIUS_OUTER;
    // The expected alpha ten radii out is (0.1 / 0.6981317)² · 0.3 · 16 ≈ 0.0985, and the expected
    // stride there is 16.
    const double ten_radii_alpha = std::pow(0.1 / 0.6981317, 2) * 0.3 * 16;
    const struct {
        const char* name;
        double sun_distance, origin_distance;
        int particles;
        float alpha;
        int stride;
    } cases[] = {
        {"inside, 0.0175 pc out", 0.0175, 0.0175, OORT_PARTICLE_COUNT, 0.15f, 1},
        {"ten radii", 10 * radius, 10 * radius, OORT_PARTICLE_COUNT, float(ten_radii_alpha), 16},
        {"at 0.005 pc", 0.005, 0.005, OORT_PARTICLE_COUNT, 0, 0},
        {"inside 0.005 pc", 0.001, 0.001, OORT_PARTICLE_COUNT, 0, 0},
        {"too few at the stride", 10 * radius, 10 * radius, 120, 0, 0},
        {"eight at the stride", 10 * radius, 10 * radius, 128, float(ten_radii_alpha), 16},
        {"far beyond", 1e30, 1e30, OORT_PARTICLE_COUNT, 0, 0},
        {"Sun at the camera", 0, 0.1, OORT_PARTICLE_COUNT, 0, 0},
    };
    // A zero alpha must come with a zero stride. That covers being at or inside 0.005 pc, being
    // far beyond, having the Sun at the camera, and 120 particles at stride 16, which draw fewer
    // than the 8 that 128 particles give.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const oort_fade f = oort_cloud_fade(c.sun_distance, c.origin_distance, c.particles);
        EXPECT_EQ(f.stride, c.stride);
        EXPECT_NEAR(f.alpha, c.alpha, 1e-4);
    }
    EXPECT_NEAR(ten_radii_alpha, 0.098, 0.001);
}

class SatelliteRadii : public testing::Test {
  protected:
    // Read when the fixture is built, before SetUp sets zoom 3, and put back in TearDown.
    int saved_zoom = get_mode(ZOOM);

    void SetUp() override {
        satellites.clear();
        satellite moon, io;
        moon.key = "SAT_E_MOON";
        moon.radii[0] = moon.radii[1] = moon.radii[2] = 1737.4;
        io.key = "SAT_J_IO";
        io.radii[0] = 1829.4, io.radii[1] = 1819.4, io.radii[2] = 1815.7;
        // Io goes in first, so the Moon's index must be 1.
        satellites.append(io, io.key);
        satellites.append(moon, moon.key);
        // All switches are cleared so that the eclipse switch starts off.
        clear_all_switches();
        set_mode_if_valid(ZOOM, 3);
    }
    void TearDown() override {
        satellites.clear();
        clear_all_switches();
        set_mode_if_valid(ZOOM, saved_zoom);
    }
};

TEST_F(SatelliteRadii, TheMoonIsMagnifiedButItsEclipseRadiiOnlyWhenAsked) {
    const int moon = moon_satellite_index();
    ASSERT_EQ(moon, 1);
    EXPECT_EQ(find_satellite_index("SAT_X_NONE"), -1);
    // With zoom 3 the Moon is drawn 500 times its size in the space view and twice its size in the
    // planetarium, while its eclipse radii stay true.
    EXPECT_DOUBLE_EQ(get_satellite_radii(MODE_MAIN_SPACE, moon).x, 1737.4 * 500);
    EXPECT_DOUBLE_EQ(get_satellite_radii(MODE_MAIN_PLANETARIUM, moon).z, 1737.4 * 2);
    EXPECT_DOUBLE_EQ(get_satellite_radii_eclipse(MODE_MAIN_SPACE, moon).x, 1737.4);
    // Once this switch is set, the eclipse radii take the same magnification.
    set_switch_bit(SWITCH_ECLIPSE_APPLY_ZOOM, true);
    EXPECT_DOUBLE_EQ(get_satellite_radii_eclipse(MODE_MAIN_SPACE, moon).y, 1737.4 * 500);
    EXPECT_DOUBLE_EQ(get_satellite_radii_eclipse(MODE_MAIN_PLANETARIUM, moon).y, 1737.4 * 2);
    // Other satellites keep their radii, and an index outside the table has none.
    EXPECT_DOUBLE_EQ(get_satellite_radii(MODE_MAIN_SPACE, 0).y, 1819.4);
    EXPECT_DOUBLE_EQ(get_satellite_radii_eclipse(MODE_MAIN_SPACE, 0).z, 1815.7);
    // Index 2 is past the two satellites and -1 is before them; both give zero radii.
    EXPECT_EQ(get_satellite_radii(MODE_MAIN_SPACE, 2).x, 0);
    EXPECT_EQ(get_satellite_radii_eclipse(MODE_MAIN_SPACE, -1).x, 0);
}

}  // namespace

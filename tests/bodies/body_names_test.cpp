// Where and how strongly the names of bodies seen from the ground are placed, and their styles.
#include <gtest/gtest.h>

#include "bodies/body_names.h"
#include "bodies/planetarium_objects.h"
#include "core/small_body_records.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/ui_strings.h"
#include "script/object_table.h"

namespace {

// Registers the Earth as the draw target and replaces planet 5's view record with one 1 unit ahead
// and 1e-4 in radius. TearDown puts the saved record back.
class PlanetNames : public testing::Test {
  protected:
    void SetUp() override {
        clear_scene_objects();
        // With the Earth as target, planet 2 is the observer's own planet, which gets no name.
        draw.target_index = register_object(kvl_object(OBJECT_PLANET, 2, 0, 1), "PLNT_EARTH");
        saved = planet_view_info[5];
        planet_view_info[5] = {};
        planet_view_info[5].relative_position = {0, 0, 1};
        planet_view_info[5].radius = 1e-4;
    }
    void TearDown() override {
        planet_view_info[5] = saved;
        clear_scene_objects();
    }
    kvl_draw_struct draw;
    planet_view_record saved;
};

TEST_F(PlanetNames, FadeIconAndObserverDecideThePlacement) {
    // Without an icon, the anchor's z is the 1 unit distance times the scale 2, and the offset is
    // 1.7 radii times that scale.
    auto place = planet_name_placement(draw, 5, 2.0);
    ASSERT_TRUE(place);
    EXPECT_DOUBLE_EQ(place->anchor.z, 2.0);
    EXPECT_DOUBLE_EQ(place->offset, 1.7 * 1e-4 * 2.0);

    planet_view_info[5].icon = true;
    planet_view_info[5].icon_size = 0.01;
    planet_view_info[5].label_fade = 0.25f;
    // With an icon, the offset is 0.6 icon sizes whatever the scale, and the fade is the label
    // fade.
    place = planet_name_placement(draw, 5, 1.0);
    ASSERT_TRUE(place);
    EXPECT_DOUBLE_EQ(place->offset, 0.6 * 0.01);
    EXPECT_FLOAT_EQ(place->fade, 0.25f);

    planet_view_info[5].label_fade = 0;
    EXPECT_FALSE(planet_name_placement(draw, 5, 1.0)) << "label fade 0 draws no name";
    EXPECT_FALSE(planet_name_placement(draw, 2, 1.0)) << "the observer's own planet";
    // Planet 9's record is left as it was and gives no name either.
    EXPECT_FALSE(planet_name_placement(draw, 9, 1.0));
}

TEST_F(PlanetNames, TheSkySphereHidesTheName) {
    draw.sky_eye_ratio = 2;
    draw.sky_eye_shift = {0, 0, -1};  // the body's point lies 0 from the shift: inside the sphere
    EXPECT_FALSE(planet_name_placement(draw, 5, 1.0));
    // With the shift moved to the far side, the name is placed again.
    draw.sky_eye_shift = {0, 0, 1};
    EXPECT_TRUE(planet_name_placement(draw, 5, 1.0));
}

TEST(SatelliteNameFade, TranslucentBetweenAHundredthAndATenthOfThreePixels) {
    const struct {
        double v;
        std::optional<float> fade;
    } cases[] = {{0.005, std::nullopt}, {0.01, 0.1f}, {0.05, 0.5f}, {0.1, 1.0f}, {0.5, 1.0f}, {2, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        const std::optional<float> fade = satellite_name_fade(c.v, 1.0);
        ASSERT_EQ(fade.has_value(), c.fade.has_value());
        if (fade) {
            EXPECT_FLOAT_EQ(*fade, *c.fade);
        }
    }
}

}  // namespace

// The planetarium view's visible stars: brightness cut, the sky sphere in front of MidZ, the side
// planes widened by the sprite's radius, aberration by the target planet's motion, and what is
// written into each star's record. The eye looks along -z with one GL unit per parsec.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/body_positions.h"
#include "core/planet_positions.h"
#include "core/seam.h"
#include "deepsky/draw_list_planetarium.h"
#include "deepsky/star_catalogue.h"
#include "deepsky/star_indexes.h"
#include "deepsky/star_services.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "support/planet_records.h"

namespace {

class DrawListPlanetarium : public testing::Test {
  protected:
    std::vector<kvl_star> saved_stars;
    std::vector<int> saved_objects;
    fast_pow saved_pow = image_pow_table;
    kvl_draw_struct draw;

    void SetUp() override {
        saved_stars.swap(stars);
        saved_objects.swap(all_star_objects);
        clear_scene_objects();
        clear_all_switches();
        // Every star a point of size 1, whatever its brightness.
        image_pow_table = fast_pow(0.0f);
        draw.main_mode = 0;
        draw.sky_radius = global_settings.configuration.far_z * 0.001f;
        draw.render_camera.near_frustum = frustum(-1, 1, -1, 1, 1, 1000);
    }
    void TearDown() override {
        stars.swap(saved_stars);
        all_star_objects.swap(saved_objects);
        image_pow_table = saved_pow;
        clear_scene_objects();
        clear_all_switches();
    }
    // With k = 1e5 (default Brightness, factors 1), a star of brightness b at distance d has N = b 1e5 / d^2.
    static int add(const vector3<double>& position, float brightness) {
        kvl_star s;
        s.position = position;
        s.luminosity = brightness;
        stars.push_back(s);
        all_star_objects.push_back(int(all_star_objects.size()));
        ++star_index_builds;
        return int(stars.size()) - 1;
    }
    static bool written(int star) { return stars[size_t(star)].apparent_brightness > 0; }
};

}  // namespace

TEST_F(DrawListPlanetarium, BrightStarsInFrontAndInsideTheSidePlanes) {
    const int ahead = add({0, 0, -10}, 1);
    add({0, 0, -10}, 0.0009f);     // N = 0.9
    add({0, 0, 10}, 1);            // behind the eye
    add({-1.01 * 10, 0, -10}, 1);  // outside the left plane by about 0.005 of the sky radius
    const int grazing = add({-1.0005 * 10, 0, -10}, 1);  // outside by less than its sprite's radius
    build_draw_list_planetarium(draw);
    EXPECT_EQ(planetarium_visible_stars, (std::vector<int>{ahead, grazing}));

    ASSERT_TRUE(written(ahead));
    const kvl_star& p = stars[size_t(ahead)];
    EXPECT_FLOAT_EQ(p.apparent_brightness, 1000);
    EXPECT_FLOAT_EQ(p.apparent_size, 1);
    // R = p x FarZ x 0.001 x 0.001226 / sky radius: the sprite's angle at the default sky radius.
    EXPECT_FLOAT_EQ(p.sprite_size, 0.001226f);
    EXPECT_FLOAT_EQ(float(p.apparent_direction.z), -1);
    EXPECT_EQ(p.billboard_u.norm(), 0);

    // Rebuilt each frame with its storage kept; billboards when the view asks for them.
    draw.per_object_axes = true;
    stars[size_t(grazing)].luminosity = 0;
    ++star_index_builds;
    build_draw_list_planetarium(draw);
    EXPECT_EQ(planetarium_visible_stars, (std::vector<int>{ahead}));
    EXPECT_NEAR(stars[size_t(ahead)].billboard_u.norm(), 1, 1e-6);
}

TEST_F(DrawListPlanetarium, DirectionsAberratedOnlyOnATargetPlanetWithTheSwitch) {
    static const vector3<double> velocity{2e-7, 0, 0};  // parsecs per day, about 60 km/s
    const planet_records_guard planet_records;
    planet_velocities[2] = velocity;
    const int planet = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "EARTH");
    const int s = add({0, 0, -10}, 1);
    draw.target_index = planet;
    build_draw_list_planetarium(draw);
    EXPECT_FLOAT_EQ(float(stars[size_t(s)].apparent_direction.x), 0);

    set_switch_bit(SWITCH_CALC_ABERRATION, true);
    build_draw_list_planetarium(draw);
    const vector3<double> expected = apply_aberration({0, 0, -1}, velocity);
    EXPECT_NEAR(stars[size_t(s)].apparent_direction.x, expected.x, 1e-9);
    EXPECT_GT(stars[size_t(s)].apparent_direction.x, 1e-5);

    // A target that is not a planet: no aberration.
    draw.target_index = register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "SUN");
    build_draw_list_planetarium(draw);
    EXPECT_FLOAT_EQ(float(stars[size_t(s)].apparent_direction.x), 0);
}

// The stars bright enough to show are read again only when the catalogue, the brightness or the
// observer's place change; the view turning does not.
TEST_F(DrawListPlanetarium, BrightStarsFoundAgainOnlyWhenTheirInputsChange) {
    add({0, 0, -10}, 1);
    add({0, 0, 10}, 1);
    const kvl_settings saved = global_settings;
    const struct {
        const char* change;
        void (*apply)(kvl_draw_struct&);
        bool read_again;
    } steps[] = {
        {"first frame", [](kvl_draw_struct&) {}, true},
        {"nothing", [](kvl_draw_struct&) {}, false},
        {"view turned",
         [](kvl_draw_struct& d) {
             d.world_to_eye = matrix3<double>::from_rows({-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
         },
         false},
        {"observer moved 1e-8 pc", [](kvl_draw_struct& d) { d.observer_camera.position.x += 1e-8; }, false},
        {"observer moved 1e-6 pc", [](kvl_draw_struct& d) { d.observer_camera.position.x += 1e-6; }, true},
        {"brightness setting", [](kvl_draw_struct&) { global_settings.star.brightness *= 2; }, true},
        {"amplification", [](kvl_draw_struct& d) { d.size_factors[0] = 3; }, true},
        {"catalogue", [](kvl_draw_struct&) { ++star_index_builds; }, true},
    };
    // The stars' brightness grows before every frame behind the catalogue's back: a star shows the
    // new one only when the stars were read again.
    float luminosity = 1;
    for (const auto& step : steps) {
        step.apply(draw);
        luminosity += 0.5f;
        for (kvl_star& s : stars) s.luminosity = luminosity;
        build_draw_list_planetarium(draw);
        ASSERT_EQ(planetarium_visible_stars.size(), 1u) << step.change;
        const kvl_star& shown = stars[size_t(planetarium_visible_stars[0])];
        const double k = double(global_settings.star.brightness) * 100000 * draw.size_factors[0];
        const double now = luminosity * k / (shown.position - draw.observer_camera.position).norm2();
        EXPECT_EQ(std::abs(shown.apparent_brightness / now - 1) < 1e-4, step.read_again) << step.change;
    }
    EXPECT_EQ(planetarium_visible_stars, (std::vector<int>{1})) << "the turned view looks the other way";
    global_settings = saved;
}

TEST_F(DrawListPlanetarium, ManyStarsStayInStarOrder) {
    // More stars than one slice: every third star is behind the eye, the rest ahead.
    std::vector<int> expected;
    for (int i = 0; i < 40000; ++i) {
        const bool behind = i % 3 == 0;
        add({0.001 * (i % 100), 0, behind ? 10.0 : -10.0}, 1);
        if (!behind) expected.push_back(i);
    }
    build_draw_list_planetarium(draw);
    EXPECT_EQ(planetarium_visible_stars, expected);
    const auto shown = std::count_if(stars.begin(), stars.end(),
                                     [](const kvl_star& s) { return s.apparent_brightness > 0; });
    EXPECT_EQ(size_t(shown), expected.size());
}

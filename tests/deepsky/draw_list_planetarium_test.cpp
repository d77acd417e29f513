// The planetarium view's visible stars: brightness cut, the sky sphere in front of MidZ, the side
// planes widened by the sprite's radius, aberration by the target planet's motion, and what is
// written into each star's record. The eye looks along -z with one GL unit per parsec.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/body_positions.h"
#include "core/seam.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "deepsky/draw_list_planetarium.h"
#include "scene/draw_list_services.h"
#include "scene/object_positions.h"
#include "scene/object_table.h"
#include "script/switches.h"

namespace {

// The records are written from several threads, each star's by one: one slot per star.
struct star {
    vector3<double> position;
    float brightness = 0;
    bool written = false;
    star_sky_point sky;
    bool has_axes = false;
    vector3<float> axis;
};
std::vector<star> stars;
std::vector<int> star_objects;
uint64_t catalogue_version = 0;  // bumped whenever the test changes a star
int brightness_reads = 0;

class DrawListPlanetarium : public testing::Test {
  protected:
    seam_guard<object_position_services> positions{object_position_calls};
    seam_guard<draw_list_services> services{draw_list_calls};
    kvl_draw_struct draw;

    void SetUp() override {
        stars.clear();
        star_objects.clear();
        clear_scene_objects();
        clear_all_switches();
        object_position_calls.star = [](int i) { return stars[size_t(i)].position; };
        draw_list_calls.star_brightness = [](int i) {
            ++brightness_reads;
            return stars[size_t(i)].brightness;
        };
        draw_list_calls.star_catalogue_version = [] { return catalogue_version; };
        draw_list_calls.star_point_size = [](float) { return 1.0f; };
        draw_list_calls.all_stars = []() -> const std::vector<int>& { return star_objects; };
        draw_list_calls.set_star_sky_point = [](int i, const star_sky_point& p) {
            stars[size_t(i)].sky = p;
            stars[size_t(i)].written = true;
        };
        draw_list_calls.set_star_axes = [](int i, const vector3<float>& a, const vector3<float>&) {
            stars[size_t(i)].axis = a;
            stars[size_t(i)].has_axes = true;
        };
        draw.main_mode = 0;
        draw.sky_radius = global_settings.configuration.far_z * 0.001f;
        draw.render_camera.near_frustum = frustum(-1, 1, -1, 1, 1, 1000);
    }
    void TearDown() override {
        clear_scene_objects();
        clear_all_switches();
    }
    // With k = 1e5 (default Brightness, factors 1), a star of brightness b at distance d has N = b 1e5 / d^2.
    static int add(const vector3<double>& position, float brightness) {
        star s;
        s.position = position;
        s.brightness = brightness;
        stars.push_back(s);
        star_objects.push_back(int(star_objects.size()));
        ++catalogue_version;
        return int(stars.size()) - 1;
    }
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

    ASSERT_TRUE(stars[size_t(ahead)].written);
    const star_sky_point& p = stars[size_t(ahead)].sky;
    EXPECT_FLOAT_EQ(p.brightness, 1000);
    EXPECT_FLOAT_EQ(p.point_size, 1);
    // R = p x FarZ x 0.001 x 0.001226 / sky radius: the sprite's angle at the default sky radius.
    EXPECT_FLOAT_EQ(p.sky_size, 0.001226f);
    EXPECT_FLOAT_EQ(p.direction.z, -1);
    EXPECT_FALSE(stars[size_t(ahead)].has_axes);

    // Rebuilt each frame with its storage kept; billboards when the view asks for them.
    draw.per_object_axes = true;
    stars[size_t(grazing)].brightness = 0;
    ++catalogue_version;
    build_draw_list_planetarium(draw);
    EXPECT_EQ(planetarium_visible_stars, (std::vector<int>{ahead}));
    ASSERT_TRUE(stars[size_t(ahead)].has_axes);
    EXPECT_NEAR(stars[size_t(ahead)].axis.norm(), 1, 1e-6);
}

TEST_F(DrawListPlanetarium, DirectionsAberratedOnlyOnATargetPlanetWithTheSwitch) {
    static const vector3<double> velocity{2e-7, 0, 0};  // parsecs per day, about 60 km/s
    draw_list_calls.planet_velocity = [](int) { return velocity; };
    const int planet = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "EARTH");
    const int s = add({0, 0, -10}, 1);
    draw.target_index = planet;
    build_draw_list_planetarium(draw);
    EXPECT_FLOAT_EQ(stars[size_t(s)].sky.direction.x, 0);

    set_switch_bit(SWITCH_CALC_ABERRATION, true);
    build_draw_list_planetarium(draw);
    const vector3<double> expected = apply_aberration({0, 0, -1}, velocity);
    EXPECT_NEAR(stars[size_t(s)].sky.direction.x, expected.x, 1e-9);
    EXPECT_GT(stars[size_t(s)].sky.direction.x, 1e-5);

    // A target that is not a planet: no aberration.
    draw.target_index = register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "SUN");
    build_draw_list_planetarium(draw);
    EXPECT_FLOAT_EQ(stars[size_t(s)].sky.direction.x, 0);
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
        {"catalogue", [](kvl_draw_struct&) { ++catalogue_version; }, true},
    };
    for (const auto& step : steps) {
        step.apply(draw);
        brightness_reads = 0;
        build_draw_list_planetarium(draw);
        EXPECT_EQ(brightness_reads > 0, step.read_again) << step.change;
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
    const auto written = std::count_if(stars.begin(), stars.end(), [](const star& s) { return s.written; });
    EXPECT_EQ(size_t(written), expected.size());
}

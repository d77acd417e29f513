// The planetarium view's visible stars: brightness cut, the sky sphere in front of MidZ, the side
// planes widened by the sprite's radius, aberration by the target planet's motion, and what is
// written into each star's record. The eye looks along -z with one GL unit per parsec.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/body_positions.h"
#include "core/seam.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "scene/draw_list_planetarium.h"
#include "scene/draw_list_services.h"
#include "scene/object_positions.h"
#include "scene/object_table.h"
#include "script/switches.h"

namespace {

struct star {
    vector3<double> position;
    float brightness;
};
std::vector<star> stars;
std::vector<int> star_objects;
std::map<int, star_sky_point> written;
std::map<int, vector3<float>> axes;

class DrawListPlanetarium : public testing::Test {
  protected:
    seam_guard<object_position_services> positions{object_position_calls};
    seam_guard<draw_list_services> services{draw_list_calls};
    kvl_draw_struct draw;

    void SetUp() override {
        stars.clear();
        star_objects.clear();
        written.clear();
        axes.clear();
        clear_scene_objects();
        clear_all_switches();
        object_position_calls.star = [](int i) { return stars[size_t(i)].position; };
        draw_list_calls.star_brightness = [](int i) { return stars[size_t(i)].brightness; };
        draw_list_calls.star_point_size = [](float) { return 1.0f; };
        draw_list_calls.all_stars = []() -> const std::vector<int>& { return star_objects; };
        draw_list_calls.set_star_sky_point = [](int i, const star_sky_point& p) { written[i] = p; };
        draw_list_calls.set_star_axes = [](int i, const vector3<float>& a, const vector3<float>&) {
            axes[i] = a;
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
        stars.push_back({position, brightness});
        star_objects.push_back(int(star_objects.size()));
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

    ASSERT_TRUE(written.count(ahead));
    const star_sky_point& p = written[ahead];
    EXPECT_FLOAT_EQ(p.brightness, 1000);
    EXPECT_FLOAT_EQ(p.point_size, 1);
    // R = p x FarZ x 0.001 x 0.001226 / sky radius: the sprite's angle at the default sky radius.
    EXPECT_FLOAT_EQ(p.sky_size, 0.001226f);
    EXPECT_FLOAT_EQ(p.direction.z, -1);
    EXPECT_TRUE(axes.empty());

    // Rebuilt each frame with its storage kept; billboards when the view asks for them.
    draw.per_object_axes = true;
    stars[size_t(grazing)].brightness = 0;
    build_draw_list_planetarium(draw);
    EXPECT_EQ(planetarium_visible_stars, (std::vector<int>{ahead}));
    ASSERT_TRUE(axes.count(ahead));
    EXPECT_NEAR(axes[ahead].norm(), 1, 1e-6);
}

TEST_F(DrawListPlanetarium, DirectionsAberratedOnlyOnATargetPlanetWithTheSwitch) {
    static const vector3<double> velocity{2e-7, 0, 0};  // parsecs per day, about 60 km/s
    draw_list_calls.planet_velocity = [](int) { return velocity; };
    const int planet = register_object(kvl_object(OBJECT_PLANET, 2, 0, 0), "EARTH");
    const int s = add({0, 0, -10}, 1);
    draw.target_index = planet;
    build_draw_list_planetarium(draw);
    EXPECT_FLOAT_EQ(written[s].direction.x, 0);

    set_switch_bit(SWITCH_CALC_ABERRATION, true);
    build_draw_list_planetarium(draw);
    const vector3<double> expected = apply_aberration({0, 0, -1}, velocity);
    EXPECT_NEAR(written[s].direction.x, expected.x, 1e-9);
    EXPECT_GT(written[s].direction.x, 1e-5);

    // A target that is not a planet: no aberration.
    draw.target_index = register_object(kvl_object(OBJECT_SUN, 0, 0, 0), "SUN");
    build_draw_list_planetarium(draw);
    EXPECT_FLOAT_EQ(written[s].direction.x, 0);
}

// The order and gating of the planetarium view's layers, recorded through its seams: the night sky
// left out by day over the Earth's atmosphere unless the Moon's shadow falls on the Earth, one pass
// over every planet elsewhere, constellation names only inside the solar system, star sprites only
// in the planetarium main mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/seam.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/landing_site.h"
#include "scene/object_positions.h"
#include "scene/object_table.h"
#include "display/planetarium_composition.h"
#include "solar/planetarium_objects.h"
#include "scene/render_camera_setup.h"
#include "script/switches.h"
#include "support/gl_test_context.h"

namespace {

using calls = std::vector<std::string>;
// Every stub appends its label here, so a test can compare the order of the layer calls.
calls recorded;
// The value the shadow_reaches stub returns; a test sets it to decide whether the Moon's shadow
// reaches.
bool shadow = false;

// A structural literal type, so that a string literal can be a template argument. N counts the
// terminating null, which copy_n copies too.
template <int N>
struct name {
    char text[N];
    constexpr name(const char (&s)[N]) { std::copy_n(s, N, text); }
};

// Each label gives a separate function without captures, used as the stub for one view layer.
template <name n>
void layer(const kvl_draw_struct&) {
    recorded.push_back(n.text);
}

// The night layers in the order they are expected to be drawn first.
const calls night = {"milky way",    "boundaries",          "illustrations",  "lines",      "asterisms",
                     "horizon grid", "constellation names", "asterism names", "star names", "stars"};

bool contains(const calls& c, const std::string& s) {
    return std::find(c.begin(), c.end(), s) != c.end();
}

class PlanetariumViewLayers : public gl_test {
  protected:
    seam_guard<planetarium_view_services> view_guard{planetarium_view_calls};
    seam_guard<planetarium_body_services> body_guard{planetarium_body_calls};
    seam_guard<object_position_services> position_guard{object_position_calls};
    kvl_draw_struct draw;
    // This is captured before SetUp runs and restored in TearDown, because render moves the Sun.
    vector3<double> saved_sun = sun_position;

    void SetUp() override {
        gl_test::SetUp();
        recorded.clear();
        shadow = false;
        clear_scene_objects();
        clear_all_switches();
        set_mode_if_valid(MILKYWAY, 1);
        set_mode_if_valid(ATMOSPHERE, 1);
        move_current_location(0, 90);
        auto& v = planetarium_view_calls;
        // Emptying the table first means only the layers assigned below are called.
        v = {};
        v.milkyway_layer = layer<"milky way">;
        v.constellation_boundaries = layer<"boundaries">;
        v.constellation_illustrations = layer<"illustrations">;
        v.constellation_lines = layer<"lines">;
        v.asterisms = layer<"asterisms">;
        v.horizon_grid = layer<"horizon grid">;
        v.constellation_names = layer<"constellation names">;
        v.asterism_names = layer<"asterism names">;
        v.star_names = layer<"star names">;
        v.stars = layer<"stars">;
        v.sky_from_ground = [](const kvl_draw_struct&, double) { recorded.push_back("sky"); };
        v.compass = [](const camera_state&) { recorded.push_back("compass"); };
        v.shadow_reaches = [](const vector3<double>&, double, const vector3<double>&, double,
                              const vector3<double>&, double) { return shadow; };
        // Planet i lies (i + 1) AU along x, so the nine planets sit on one line at 1 to 9 AU.
        object_position_calls.planet = [](int i) { return vector3<double>{(i + 1) * AU_IN_PC_EXACT, 0, 0}; };
        auto& b = planetarium_body_calls;
        b = {};
        b.draw_sun = [](const kvl_draw_struct&, double, float) { recorded.push_back("sun"); };
        b.draw_planet = [](const kvl_draw_struct&, int i, double, int, float) {
            recorded.push_back("planet " + std::to_string(i));
        };
        b.draw_moon = [](const kvl_draw_struct&, double, int, float) { recorded.push_back("moon"); };
        b.planet_name = [](const kvl_draw_struct&, int i) {
            recorded.push_back("name " + std::to_string(i));
        };
        // One satellite, the Moon, which the stubs draw as "moon".
        b.satellite_key = [](int) { return std::string("SAT_E_MOON"); };
        b.satellite_count = [] { return 1; };
        for (int id : {SWITCH_SUN_DISP, SWITCH_PLANET_DISP, SWITCH_PLANET_NAME, SWITCH_SATELLITE_DISP,
                       SWITCH_STAR_DISP, SWITCH_GRID_HORIZONTAL_DISP, SWITCH_GROUND_DISP})
            set_switch_bit(id, true);
        draw.main_mode = MODE_MAIN_PLANETARIUM;
        draw.render_camera = default_render_camera(64, 64);
        draw.sky_radius = 1000;
        // In these tests planet index 2 is the Earth and index 3 is Mars.
        stand_on(2);
    }
    void TearDown() override {
        sun_position = saved_sun;
        clear_scene_objects();
        clear_all_switches();
        gl_test::TearDown();
    }

    void stand_on(int planet) {
        // The index that register_object returns becomes the target that the view stands on.
        draw.target_index =
            register_object(kvl_object(OBJECT_PLANET, planet, 0, 0), "PLANET_" + std::to_string(planet));
    }
    // The Sun straight above or below the site (the site at the pole of a body without rotation).
    calls render(bool sun_up) {
        // The Sun sits 1e-9 straight above or below the camera, which is enough to make it day or
        // night at the site.
        sun_position = draw.camera.position + vector3<double>{0, 0, sun_up ? 1e-9 : -1e-9};
        recorded.clear();
        draw_planetarium_view(draw);
        return recorded;
    }
};

}  // namespace

TEST_F(PlanetariumViewLayers, OnTheEarthByDayTheNightSkyIsLeftOut) {
    // This is the expected sequence by day. No night layer appears, and planet 2, the one stood
    // on, is never drawn. Planets 8 to 3 come with their names before the Sun, the Moon and the
    // sky. Planets 1 and 0 come after the sky, followed by the Sun and the Moon again, their
    // names, and the compass.
    const calls day = render(true);
    for (const std::string& l : night) EXPECT_FALSE(contains(day, l)) << l;
    EXPECT_EQ(day,
              (calls{"planet 8", "name 8", "planet 7", "name 7", "planet 6", "name 6", "planet 5", "name 5",
                     "planet 4", "name 4", "planet 3", "name 3", "sun",      "moon",   "sky",      "planet 1",
                     "planet 0", "sun",    "moon",     "name 0", "name 1",   "compass"}));
}

TEST_F(PlanetariumViewLayers, NightLayersComeFirstAtNightDuringAnEclipseOrWithoutAtmosphere) {
    // Takes the first night.size() calls of a run.
    const auto night_first = [](const calls& c) { return calls(c.begin(), c.begin() + long(night.size())); };
    EXPECT_EQ(night_first(render(false)), night);
    // By day, the night layers come back only when the eclipse switch is on and the shadow
    // reaches. With the switch on and no shadow, the stars stay out. With the atmosphere off, they
    // come first again.
    set_switch_bit(SWITCH_ECLIPSE_DISP, true);
    shadow = true;
    EXPECT_EQ(night_first(render(true)), night);
    shadow = false;
    EXPECT_FALSE(contains(render(true), "stars"));
    set_mode_if_valid(ATMOSPHERE, 0);
    EXPECT_EQ(night_first(render(true)), night);
}

TEST_F(PlanetariumViewLayers, OnMarsOnePassOverEveryPlanet) {
    stand_on(3);
    const calls c = render(true);
    // On Mars the night layers come first, then one pass from planet 8 down to 0, skipping 3, each
    // followed by its name, and then the Sun, the Moon, the sky and the compass.
    const calls bodies(c.begin() + long(night.size()), c.end());
    EXPECT_EQ(calls(c.begin(), c.begin() + long(night.size())), night);
    EXPECT_EQ(bodies,
              (calls{"planet 8", "name 8",   "planet 7", "name 7",   "planet 6", "name 6",   "planet 5",
                     "name 5",   "planet 4", "name 4",   "planet 2", "name 2",   "planet 1", "name 1",
                     "planet 0", "name 0",   "sun",      "moon",     "sky",      "compass"}));
}

TEST_F(PlanetariumViewLayers, NamesInsideTheSolarSystemAndSpritesInThePlanetariumMode) {
    // Constellation names stay at a target position of 0.099 and go, together with the asterism
    // names, at 0.1.
    draw.target_position = {0.099, 0, 0};
    EXPECT_TRUE(contains(render(false), "constellation names"));
    draw.target_position = {0.1, 0, 0};
    const calls far = render(false);
    EXPECT_FALSE(contains(far, "constellation names"));
    EXPECT_FALSE(contains(far, "asterism names"));
    // In the space main mode the star names stay, but the star sprites are left out.
    draw.main_mode = MODE_MAIN_SPACE;
    const calls space = render(false);
    EXPECT_TRUE(contains(space, "star names"));
    EXPECT_FALSE(contains(space, "stars"));
}

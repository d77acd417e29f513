// The planetarium object list: the body the observer stands on is never drawn, entries are drawn
// farthest first, every planet's view record is filled even when the selection hides it, and the
// daylight sky fades a planet's point of light and its label.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "bodies/planetarium_objects.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "deepsky/star_services.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/srgb_tables.h"
#include "scene/landing_site.h"
#include "scene/surface_frames.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/selection.h"
#include "script/switches.h"
#include "solar/planet_magnitude.h"
#include "surface/atmospheric_scattering.h"
#include "surface/planet_atmospheres.h"
#include "surface/sky_from_ground.h"

namespace {

// The astronomical unit in scene distance units. SetUp spaces planet i at (i + 1) of these along
// x, so the observer's planet 2 sits at 3 AU.
constexpr double AU = AU_IN_PC_EXACT;
// Anything neither Sun nor planet is named as a satellite. Index 0 is "moon" because SAT_E_MOON is
// appended first in SetUp.
std::string name_of(const plnt_obj_z& e) {
    if (e.kind == OBJECT_SUN) return "sun";
    if (e.kind == OBJECT_PLANET) return "planet " + std::to_string(e.index);
    return e.index == 0 ? "moon" : "satellite " + std::to_string(e.index);
}

// The saved_* members copy the globals when the fixture is constructed, before SetUp changes them,
// and TearDown writes them back.
class PlanetariumObjects : public testing::Test {
  protected:
    std::map<int, atmosphere> saved_atmospheres = planet_atmospheres;
    std::vector<planet> saved_planets = planets;
    vector_map<satellite> saved_satellites = satellites;
    // A plain array cannot be copied from planet_positions in its initialiser, so SetUp fills it
    // with std::copy.
    vector3<double> saved_positions[PLANET_COUNT];
    kvl_draw_struct draw;
    vector3<double> saved_sun = sun_position;
    int saved_atmosphere = get_mode(ATMOSPHERE);

    void SetUp() override {
        clear_scene_objects();
        clear_all_switches();
        clear_selection();
        init_fast_pow();
        sun_position = {};
        planet_atmospheres.clear();
        std::copy(std::begin(planet_positions), std::end(planet_positions), saved_positions);
        // Nine plain records with keys PLANET_0 to PLANET_8, so set_selection can name a planet by
        // key.
        planets.assign(9, planet{});
        for (int i = 0; i < 9; ++i) {
            planet_positions[i] = {(i + 1) * AU, 0, 0};
            planets[size_t(i)].key = "PLANET_" + std::to_string(i);
        }
        satellites.clear();
        for (const char* key : {"SAT_E_MOON", "SAT_OTHER"}) {
            satellite s;
            s.key = key;
            satellites.append(s, key);
        }
        // The sky sphere's radius is taken from the configured far plane distance.
        draw.sky_radius = global_settings.configuration.far_z * 0.001f;
        // Every test starts on planet 2 with the camera at its centre, unless it registers another
        // body.
        draw.target_index = stand_on(OBJECT_PLANET, 2);
        draw.camera.position = planet_positions[2];
    }
    void TearDown() override {
        planet_atmospheres = saved_atmospheres;
        set_mode_if_valid(ATMOSPHERE, saved_atmosphere);
        sun_position = saved_sun;
        std::copy(std::begin(saved_positions), std::end(saved_positions), planet_positions);
        planets = saved_planets;
        satellites = saved_satellites;
        clear_scene_objects();
        clear_all_switches();
        clear_selection();
    }

    // Registers a body and returns its object index for draw.target_index. The key carries kind
    // and index, so the Sun (index -1) and planets get distinct keys.
    static int stand_on(int kind, int index) {
        return register_object(kvl_object(kind, index, 0, 0),
                               "BODY_" + std::to_string(kind) + "_" + std::to_string(index));
    }
    // What draw_obj_list_planetarium draws, in its order.
    std::vector<std::string> drawing_order(std::vector<plnt_obj_z> list) const {
        // The list is taken by value, so sorting leaves the caller's copy alone. The observer's
        // body is dropped after sorting, matching the draw loop.
        sort_planetarium_list(list);
        std::vector<std::string> names;
        for (const plnt_obj_z& e : list)
            if (!observer_stands_on(draw, e)) names.push_back(name_of(e));
        return names;
    }
};

}  // namespace

// The third field of each entry is its distance. Sorted farthest first, the list reads sun 3,
// planet 3 at 2, planet 2 at 1, moon at 0.5. Each case then loses only the entry for the body
// stood on.
TEST_F(PlanetariumObjects, TheObserversOwnBodyIsNeverDrawn) {
    struct observer_case {
        int kind, index;
        std::vector<std::string> expected;
    };
    const observer_case cases[] = {
        {OBJECT_PLANET, 2, {"sun", "planet 3", "moon"}},
        {OBJECT_SUN, -1, {"planet 3", "planet 2", "moon"}},
        {OBJECT_SATELLITE, 0, {"sun", "planet 3", "planet 2"}},
    };
    for (const observer_case& c : cases) {
        draw.target_index = stand_on(c.kind, c.index);
        const std::vector<plnt_obj_z> list = {
            {OBJECT_PLANET, 2, 1}, {OBJECT_SUN, -1, 3}, {OBJECT_SATELLITE, 0, 0.5}, {OBJECT_PLANET, 3, 2}};
        EXPECT_EQ(drawing_order(list), c.expected) << "observer kind " << c.kind;
    }
}

// Standing on planet 5 keeps every collected body in the list. With the camera at 0.4 AU, planets
// 0, 1 and 2 (at 1, 2 and 3 AU) lie 0.6, 1.6 and 2.6 away, so planet 2 comes first.
TEST_F(PlanetariumObjects, CollectedBodiesAreDrawnFarthestFirst) {
    set_switch_bit(SWITCH_SUN_DISP, true);
    set_switch_bit(SWITCH_PLANET_DISP, true);
    set_switch_bit(SWITCH_SATELLITE_DISP, true);
    draw.target_index = stand_on(OBJECT_PLANET, 5);
    draw.camera.position = {0.4 * AU, 0, 0};
    std::vector<plnt_obj_z> list;
    add_sun_to_planetarium_list(list, draw);
    // The index range is inclusive: 0 to 2 collects three planets.
    collect_planetarium_objects(list, draw, 0, 2);
    add_satellite_to_planetarium_list(0, list, draw);
    const std::vector<std::string> drawn = drawing_order(list);
    // The Moon's record holds the origin here: as far as the Sun, the two drawn in either order.
    ASSERT_EQ(drawn.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(drawn.begin(), drawn.begin() + 3),
              (std::vector<std::string>{"planet 2", "planet 1", "planet 0"}));
}

TEST_F(PlanetariumObjects, ViewRecordsAreFilledWhenTheSelectionHidesEveryPlanet) {
    set_switch_bit(SWITCH_PLANET_DISP, true);
    set_switch_bit(SWITCH_PLANET_SELECT, true);
    // Clearing the records first proves the collection itself wrote them, even though it adds no
    // entries.
    for (planet_view_record& r : planet_view_info) r = {};
    std::vector<plnt_obj_z> list;
    collect_planetarium_objects(list, draw, 3, 8);
    EXPECT_TRUE(list.empty());
    for (int i = 3; i < 9; ++i) {
        EXPECT_EQ(planet_view_info[i].position, planet_positions[i]) << i;
        // relative_position is a unit direction from the observer.
        EXPECT_NEAR(planet_view_info[i].relative_position.norm(), 1, 1e-12) << i;
        EXPECT_EQ(planet_view_info[i].label_fade, 1) << i;
    }
    // Once planet 4 is selected, it is the only one of 3 to 8 that passes the selection.
    set_selection("PLANET_4", true);
    collect_planetarium_objects(list, draw, 3, 8);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].index, 4);
}

// The Sun is swept from 20 degrees below the horizon to 80 above in 10-degree steps, with planet 4
// fixed overhead. Each step must draw the point exactly when daylight_point_factor is positive,
// and the label fade must equal that factor or 0.
TEST_F(PlanetariumObjects, DaylightSkyFadesThePointAndTheLabel) {
    set_planet_atmosphere(2, {6378e3, 8000, 2.69e25, 6.0, 1});
    set_mode_if_valid(ATMOSPHERE, 1);
    const float intensity = global_settings.earth.atmosphere_intensity_planetarium;
    // Planet 4 in the observer's zenith, the Sun raised from below the horizon up beside it.
    const location site = current_location();
    const matrix3<double> frame =
        local_horizontal_frame(scene_object(draw.target_index), site.longitude, site.latitude);
    const vector3<double> zenith = frame.column(2), level = frame.column(0);
    // As far as Jupiter at its faintest, which the daylight sky hides.
    planet_positions[4] = planet_positions[2] + zenith * (6 * AU);
    std::vector<plnt_obj_z> list;
    int points = 0, hidden = 0;
    float darkest_fade = 0, brightest_fade = 1;
    for (int degrees = -20; degrees <= 80; degrees += 10) {
        const double e = degrees * M_PI / 180;
        sun_position = planet_positions[2] + (zenith * std::sin(e) + level * std::cos(e)) * AU;
        float sky[3] = {};
        // A sky colour exists only because planet 2 has an atmosphere and the ATMOSPHERE mode is
        // on.
        ASSERT_TRUE(planetarium_sky_color(draw, zenith, sky));
        collect_planetarium_objects(list, draw, 4, 4);
        const bool point = planet_view_info[4].icon_size > 0;
        // The green channel divided by the configured intensity is the sky level that
        // daylight_point_factor takes.
        const double s = sky[1] / intensity;
        const double magnitude = calc_planet_magnitude(4, draw.camera.position);
        EXPECT_EQ(point, daylight_point_factor(s, magnitude) > 0)
            << "sky " << s << " magnitude " << magnitude;
        // The name goes with the point.
        EXPECT_NEAR(planet_view_info[4].label_fade, point ? daylight_point_factor(s, magnitude) : 0, 1e-6);
        if (point) {
            ++points;
            darkest_fade = std::max(darkest_fade, planet_view_info[4].label_fade);
        } else {
            ++hidden;
            brightest_fade = std::min(brightest_fade, planet_view_info[4].label_fade);
        }
    }
    EXPECT_GT(points, 0) << "night";
    EXPECT_GT(hidden, 0) << "day";
    // At least one night step shows the point at full strength, and every hidden step has a label
    // fade of exactly 0.
    EXPECT_FLOAT_EQ(darkest_fade, 1);
    EXPECT_EQ(brightest_fade, 0);
    // Not on the Earth: no sky at all.
    draw.target_index = stand_on(OBJECT_PLANET, 3);
    collect_planetarium_objects(list, draw, 4, 4);
    EXPECT_GT(planet_view_info[4].icon_size, 0);
    EXPECT_EQ(planet_view_info[4].label_fade, 1);
}

// A point holds out against a sky as much brighter as its own light is; the faint ones all go at
// the same sky.
TEST(DaylightPointFactor, ABrighterPointHoldsOutAgainstABrighterSky) {
    // Each case gives a sky level, a magnitude and the fraction left, within 0.01. A point is
    // halved at a sky level and gone at twice it. Magnitudes 6 and -1 share the threshold, halving
    // at 0.0025 and vanishing at 0.005. Magnitude -3.5 halves at 0.025 and -6 at 0.25.
    struct weighing {
        double sky, magnitude, left;
    };
    const weighing cases[] = {
        {0, 6, 1},      {0.0025, 6, 0.5},   {0.0025, -1, 0.5}, {0.005, 1, 0},
        {0.005, -1, 0}, {0.025, -3.5, 0.5}, {0.05, -3.5, 0},   {0.25, -6, 0.5},
        {0.5, -6, 0},   {0.1, -5.5, 0.68},  {0.002, -2, 0.84},
    };
    for (const weighing& c : cases)
        EXPECT_NEAR(daylight_point_factor(c.sky, c.magnitude), c.left, 0.01)
            << "sky " << c.sky << ", magnitude " << c.magnitude;
}

// Below some level the factor is 0, from 0.5 to 1 it is 1, and above that it grows as x^0.3. For
// example, 32^0.3 = 2^1.5 ≈ 2.83.
TEST_F(PlanetariumObjects, PointFactorSteps) {
    EXPECT_EQ(planet_point_factor(0.1), 0);
    EXPECT_EQ(planet_point_factor(0.5), 1);
    EXPECT_EQ(planet_point_factor(1), 1);
    EXPECT_NEAR(planet_point_factor(32), std::pow(32.0, 0.3), 1e-3);
}

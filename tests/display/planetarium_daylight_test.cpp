// The daylight gate of the planetarium view: the night sky is left out only over the Earth with an
// atmosphere, the Sun above the site's horizon and no Moon's shadow on the Earth (eclipses shown).
#include <gtest/gtest.h>

#include <vector>

#include "core/body_positions.h"
#include "core/constants.h"
#include "core/planet_records.h"
#include "core/satellite_records.h"
#include "display/planetarium_composition.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "scene/landing_site.h"
#include "script/mode_check.h"
#include "script/object_table.h"
#include "script/switches.h"

namespace {

// Scale factors that turn kilometre and AU figures into scene lengths, so 6378 * km is the Earth
// radius and au the Sun's distance in the scene's unit.
constexpr double km = KM_IN_PC_EXACT;
constexpr double au = AU_IN_PC_EXACT;

// The member initialisers copy the planets, satellites, Sun position, atmosphere mode and site
// before SetUp changes them, and TearDown puts each back, so the globals one test edits never
// reach another.
class PlanetariumDaylight : public testing::Test {
  protected:
    std::vector<planet> saved_planets = planets;
    vector_map<satellite> saved_satellites = satellites;
    vector3<double> saved_sun = sun_position;
    int saved_atmosphere = get_mode(ATMOSPHERE);
    location saved_site = current_location();
    kvl_draw_struct draw;
    int moon = -1;

    // Switches are cleared so that eclipse display starts off, and each test turns it on where it
    // needs it.
    void SetUp() override {
        clear_scene_objects();
        clear_all_switches();
        set_mode_if_valid(ATMOSPHERE, 1);
        // At the pole of a body without a rotation entry the zenith is the ecliptic's +z.
        move_location_to(0, 90);
        // Four plain planets make indices 0 to 3 valid, so stand_on(2) for the Earth and
        // stand_on(3) for Mars both find a record.
        planets.assign(4, planet{});
        for (planet& p : planets) p.radius = 6378;
        satellites.clear();
        satellite m;
        m.key = "SAT_E_MOON";
        m.radii[0] = m.radii[1] = m.radii[2] = 1737;
        // The only satellite; its index is kept in `moon` so place_moon can move it later.
        moon = satellites.append(m, m.key);
        stand_on(2);
        // The Sun one AU straight along +z, which is the zenith at latitude 90, so the starting
        // state is daylight.
        sun_position = {0, 0, au};
        // A tenth of an AU sideways keeps the Moon well off the line between the site and the Sun.
        place_moon({0.1 * au, 0, 0});
    }
    void TearDown() override {
        planets = saved_planets;
        satellites = saved_satellites;
        sun_position = saved_sun;
        set_mode_if_valid(ATMOSPHERE, saved_atmosphere);
        move_location_to(saved_site.longitude, saved_site.latitude);
        clear_scene_objects();
        clear_all_switches();
    }

    // Makes `planet` the target, with the target at the origin and the camera 6378 km along +z,
    // which puts it on the surface at the pole.
    void stand_on(int planet) {
        draw.target_index =
            register_object(kvl_object(OBJECT_PLANET, planet, 0, 0), "PLANET_" + std::to_string(planet));
        draw.target_position = {};
        draw.camera.position = {0, 0, 6378 * km};
    }
    void place_moon(const vector3<double>& p) { satellites[moon].current_position = p; }
};

}  // namespace

// Starts from daylight and then breaks one condition at a time (Sun below the horizon, atmosphere
// off, another planet), restoring each before the next.
TEST_F(PlanetariumDaylight, OnlyOverTheEarthsAtmosphereWithTheSunUp) {
    EXPECT_TRUE(planetarium_daylight(draw));
    sun_position = {0, 0, -au};
    EXPECT_FALSE(planetarium_daylight(draw)) << "the Sun below the horizon";
    sun_position = {0, 0, au};
    set_mode_if_valid(ATMOSPHERE, 0);
    EXPECT_FALSE(planetarium_daylight(draw)) << "no atmosphere";
    set_mode_if_valid(ATMOSPHERE, 1);
    stand_on(3);
    EXPECT_FALSE(planetarium_daylight(draw)) << "on Mars";
}

TEST_F(PlanetariumDaylight, TheMoonsShadowOnTheEarthBringsTheNightSkyBackWhenEclipsesShow) {
    // The Moon at its mean distance straight along +z lies between the camera and the Sun, but it
    // only counts once SWITCH_ECLIPSE_DISP is set.
    place_moon({0, 0, 384400 * km});
    EXPECT_TRUE(planetarium_daylight(draw)) << "eclipses not shown";
    set_switch_bit(SWITCH_ECLIPSE_DISP, true);
    EXPECT_FALSE(planetarium_daylight(draw)) << "the Moon between the Sun and the Earth";
    place_moon({0.1 * au, 0, 384400 * km});
    EXPECT_TRUE(planetarium_daylight(draw)) << "the Moon far off the line";
}

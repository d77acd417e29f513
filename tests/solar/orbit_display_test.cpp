// Which orbit curves are drawn and how strongly: the switch and selection table, the planet orbits'
// fade-in between 0.035 and 0.175 AU of view scale, and the apparent-size fade.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/constants.h"
#include "core/planet_positions.h"
#include "core/planet_records.h"
#include "core/s_star_records.h"
#include "core/satellite_records.h"
#include "core/small_body_records.h"
#include "core/space_curves.h"
#include "deepsky/s_stars.h"
#include "formats/switch_ids.h"
#include "gfx/kvl_draw_struct.h"
#include "script/selection.h"
#include "script/switches.h"
#include "solar/orbit_display.h"

namespace {

const double AU = double(AU_IN_PC);

// The curve has no points; visibility depends only on its owner's kind and index.
space_curve curve_of(int kind, int index) {
    space_curve c;
    c.owner = kvl_object(kind, index, 0, 0);
    return c;
}

// Nine planets keyed PLANET_0 to PLANET_8; small bodies of type 11, 13 and 2 at indices 0, 1 and
// 2; one satellite; and two S stars. Visibility is looked up through these keys and types.
class OrbitDisplay : public testing::Test {
  protected:
    void SetUp() override {
        clear();
        for (int i = 0; i < 9; ++i) {
            planet p;
            p.key = "PLANET_" + std::to_string(i);
            p.radius = 3000 + i;
            planets.push_back(p);
        }
        small_object tno, iso, asteroid;
        tno.type = 11, tno.key = "TNO";
        iso.type = 13, iso.key = "ISO";
        asteroid.type = 2, asteroid.key = "AST";
        small_objects.append(tno, "TNO");
        small_objects.append(iso, "ISO");
        small_objects.append(asteroid, "AST");
        satellite moon;
        moon.key = "SAT";
        satellites.append(moon, "SAT");
        s_stars.resize(2);
        s_stars[0].name = "S2";
        s_stars[1].name = "S55";
    }
    void TearDown() override { clear(); }
    static void clear() {
        planets.clear();
        small_objects.clear();
        satellites.clear();
        s_stars.clear();
        clear_all_switches();
        clear_selection();
        // Planet positions are a fixed global array, so they are zeroed rather than cleared.
        for (vector3<double>& p : planet_positions) p = {};
    }
};

TEST_F(OrbitDisplay, SwitchesAndSelectionByOwner) {
    // With every display and orbit switch on, each group, planet index 8 included, is drawn.
    for (int id : {SWITCH_PLANET_DISP, SWITCH_PLANET_ORBIT, SWITCH_TNO_DISP, SWITCH_TNO_ORBIT,
                   SWITCH_SATELLITE_DISP, SWITCH_SATELLITE_ORBIT, SWITCH_ISO_DISP, SWITCH_ISO_ORBIT,
                   SWITCH_MINOR_PLANET_DISP, SWITCH_MINOR_PLANET_ORBIT})
        set_switch_bit(id, true);
    const space_curve mars = curve_of(OBJECT_PLANET, 3), pluto = curve_of(OBJECT_PLANET, 8);
    const space_curve tno = curve_of(OBJECT_SMALL_BODY, 0), iso = curve_of(OBJECT_SMALL_BODY, 1);
    const space_curve asteroid = curve_of(OBJECT_SMALL_BODY, 2), moon = curve_of(OBJECT_SATELLITE, 0);
    for (const space_curve* c : {&mars, &pluto, &tno, &iso, &asteroid, &moon})
        EXPECT_TRUE(is_orbit_visible(*c));

    // PLANET_SELECT with nothing selected: only Pluto, which TNO_SELECT governs, keeps its curve.
    set_switch_bit(SWITCH_PLANET_SELECT, true);
    int planets_shown = 0;
    // With the selection empty, PLANET_SELECT hides planets 0 to 7. Index 8 is ruled by the TNO
    // switches instead, so it alone stays.
    for (int i = 0; i < 9; ++i) planets_shown += is_orbit_visible(curve_of(OBJECT_PLANET, i));
    EXPECT_EQ(planets_shown, 1);
    EXPECT_TRUE(is_orbit_visible(pluto));
    // TNO_SELECT hides both index 8 and the type 11 body, but the type 13 body answers to the ISO
    // switches and stays.
    set_switch_bit(SWITCH_TNO_SELECT, true);
    EXPECT_FALSE(is_orbit_visible(pluto));
    EXPECT_FALSE(is_orbit_visible(tno));
    EXPECT_TRUE(is_orbit_visible(iso));
    // Planets are selected through their keys; small bodies are selected through their own
    // selected flag.
    set_selection("PLANET_8", true);
    set_selection("PLANET_3", true);
    small_objects[0].selected = true;
    EXPECT_TRUE(is_orbit_visible(pluto));
    EXPECT_TRUE(is_orbit_visible(mars));
    EXPECT_TRUE(is_orbit_visible(tno));

    // The orbit switch alone hides a group; an index outside its table is never drawn.
    set_switch_bit(SWITCH_ISO_ORBIT, false);
    // Turning off one group's orbit switch leaves the other groups as they were.
    EXPECT_FALSE(is_orbit_visible(iso));
    EXPECT_TRUE(is_orbit_visible(asteroid));
    // Index 9 is one past the nine planets, so it is never drawn. A spacecraft curve is drawn even
    // though no spacecraft table is set up here.
    EXPECT_FALSE(is_orbit_visible(curve_of(OBJECT_PLANET, 9)));
    EXPECT_FALSE(is_orbit_visible(curve_of(OBJECT_SMALL_BODY, 3)));
    EXPECT_FALSE(is_orbit_visible(curve_of(OBJECT_SATELLITE, -1)));
    EXPECT_TRUE(is_orbit_visible(curve_of(OBJECT_SPACECRAFT, 0)));
}

// With STAR_SELECT on, the S stars in the selection keep their orbits: each by its own flag.
TEST_F(OrbitDisplay, SStarOrbitsFollowTheirSelection) {
    for (int id : {SWITCH_STAR_DISP, SWITCH_STAR_ORBIT, SWITCH_STAR_SELECT}) set_switch_bit(id, true);
    set_selection("S2", true);
    // The S stars' flags are updated from the selection only by this call, so it must follow
    // set_selection. Index 2 lies past the two stars.
    update_s_star_selection();
    EXPECT_TRUE(is_orbit_visible(curve_of(OBJECT_S_STAR, 0)));
    EXPECT_FALSE(is_orbit_visible(curve_of(OBJECT_S_STAR, 1)));
    EXPECT_FALSE(is_orbit_visible(curve_of(OBJECT_S_STAR, 2)));
    // With STAR_SELECT off, the selection no longer matters.
    set_switch_bit(SWITCH_STAR_SELECT, false);
    EXPECT_TRUE(is_orbit_visible(curve_of(OBJECT_S_STAR, 1)));
    set_switch_bit(SWITCH_STAR_ORBIT, false);
    EXPECT_FALSE(is_orbit_visible(curve_of(OBJECT_S_STAR, 0)));
}

TEST_F(OrbitDisplay, ScaleCirclesFollowTheirSwitches) {
    EXPECT_FALSE(is_orbit_visible(curve_of(OBJECT_SCALE_LINE, 20)));
    set_switch_bit(SWITCH_SCALE_SQUARE_DISP, true);
    EXPECT_TRUE(is_orbit_visible(curve_of(OBJECT_SCALE_LINE, 20)));
    EXPECT_FALSE(is_orbit_visible(curve_of(OBJECT_SCALE_LINE, 3)));
    set_switch_bit(SWITCH_SCALE_CIRCLE_DISP, true);
    EXPECT_TRUE(is_orbit_visible(curve_of(OBJECT_GALACTIC_SCALE_LINE, 3)));
}

TEST_F(OrbitDisplay, PlanetOrbitsFadeInWithTheViewScale) {
    planet_positions[3] = {1.5 * AU, 0, 0};
    kvl_draw_struct view;
    view.camera.position = {0, 0, 0.1 * AU};  // close: the orbit spans far more than 7 degrees
    struct row {
        double scale_au, fade;
    } rows[] = {{0.01, 0}, {0.035, 0}, {0.07, 0.25}, {0.105, 0.5}, {0.175, 1}, {3.0, 1}};
    for (const row& r : rows) {
        view.view_scale = r.scale_au * AU;
        EXPECT_NEAR(calc_orbit_fade(view, curve_of(OBJECT_PLANET, 3)), r.fade, 1e-6) << r.scale_au;
    }
}

TEST_F(OrbitDisplay, DistantOrbitsFadeByTheFourthPowerOfTheirSize) {
    planet_positions[3] = {1.5 * AU, 0, 0};
    kvl_draw_struct view;
    // A 10 AU view scale is past 0.175 AU, so the scale fade is 1 and only the size fade acts.
    view.view_scale = 10 * AU;
    const double full = 7 * M_PI / 180;
    // Camera on the orbit's axis: apparent diameter 2|p| / |p - P|.
    for (double fraction : {2.0, 1.0, 0.5, 0.25}) {
        // The orbit's diameter is 3 AU, so at this distance it spans full*fraction. The fade is 1
        // from 7 degrees up and fraction⁴ below, so 0.5 gives 0.0625.
        const double distance = 3 * AU / (full * fraction);
        view.camera.position = {1.5 * AU, distance, 0};
        const double expected = fraction >= 1 ? 1 : std::pow(fraction, 4);
        EXPECT_NEAR(calc_orbit_fade(view, curve_of(OBJECT_PLANET, 3)), expected, 1e-6) << fraction;
    }
    // The camera on the body itself leaves no finite size: nothing rather than a NaN.
    view.camera.position = planet_positions[3];
    const float on_body = calc_orbit_fade(view, curve_of(OBJECT_PLANET, 3));
    EXPECT_TRUE(std::isfinite(on_body));
    EXPECT_GE(on_body, 0.0f);
    EXPECT_LE(on_body, 1.0f);
}

}  // namespace

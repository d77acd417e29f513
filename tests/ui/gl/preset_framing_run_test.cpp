// Kovalu on a copy of the default data set, F5 and F9 pressed through the X server, each view read
// back from the drawn frame. F5 frames the Earth lit with the Moon and its whole orbit inside the
// window, above the date, at three dates years apart, and the orbit goes with its view; F9 frames
// the galaxies it names with their names inside the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "formats/locks.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "script/object_table.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

constexpr const char* TEST_SETS = R"(
DefCommandSet[TEST_DECEMBER_2026]
	SetDateTime(2026/12/15 10:52:0.0 0)
DefCommandSet[TEST_MARCH_2027]
	SetDateTime(2027/03/20 4:00:0.0 0)
DefCommandSet[TEST_JULY_2030]
	SetDateTime(2030/07/02 18:00:0.0 0)
DefCommandSet[TEST_SATELLITE_ORBITS_OFF]
	SwitchOff(SATELLITE_ORBIT)
DefCommandSet[TEST_GALAXY_NAMES_OFF]
	SwitchOff(NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)
)";

// The galaxies F9 names, our own by its label at the galactic centre.
const char* const LOCAL_GROUP[] = {"LABEL_OUR_GALAXY", "NBG_NGC_224",  "NBG_NGC_598",
                                   "NBG_TULLY_445",    "NBG_TULLY_58", "NBG_PGC_3844"};

class PresetFramingRun : public program_sets_run {
  protected:
    PresetFramingRun() : program_sets_run("kvl_preset_framing_run", TEST_SETS) {}
};

// Where an object stands on the last frame's picture, from its top left.
struct spot {
    double x = -1, y = -1;
};

spot seen_at(const std::string& key) {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    const int index = find_object_index(key);
    if (index < 0) return {};
    const vector3<float> at = project_to_window(draw, get_object_position(scene_object(index)));
    return {at.x - draw.viewport.left, draw.viewport.height - (at.y - draw.viewport.top)};
}

struct box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int pixels = 0;
};

// The pixels two frames differ in, and the box around them.
box difference(const picture& a, const picture& b) {
    box d;
    if (a.width() != b.width() || a.height() != b.height()) return {0, 0, -1, -1, -1};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 48) continue;
            ++d.pixels;
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.top = std::min(d.top, y);
            d.bottom = std::max(d.bottom, y);
        }
    return d;
}

// The pixels within `r` of a spot (a square) that show anything.
int lit_near(const picture& p, spot s, int r) {
    int lit = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) lit += p.brightest(int(s.x) + dx, int(s.y) + dy) > 40;
    return lit;
}

// The brightest channel within `r` pixels of a spot.
int brightest_near(const picture& p, spot s, int r) {
    int best = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) best = std::max(best, p.brightest(int(s.x) + dx, int(s.y) + dy));
    return best;
}

struct f5_seen {
    bool pressed = false;
    target_in_view earth;
    spot moon;
    int earth_brightest = 0, moon_brightest = 0;
    box orbit;
    int width = 0, height = 0;
};

f5_seen look_at_f5(const char* date_set, const std::string& tag) {
    f5_seen seen;
    run_set_settled(date_set);
    // Pressed again on its own view, F5 may change nothing a frame's signature shows.
    const key_press f5 = press_function_key(5, false);
    seen.pressed = f5.seen_down && f5.seen_up && settle();
    seen.earth = drawn_target();
    seen.moon = seen_at("SAT_E_MOON");
    picture with, without;
    if (!capture("F5_" + tag + ".png", with)) return seen;
    run_set_settled("TEST_SATELLITE_ORBITS_OFF");
    if (!capture("F5_no_orbit_" + tag + ".png", without)) return seen;
    seen.width = with.width();
    seen.height = with.height();
    seen.earth_brightest = brightest_near(with, {seen.earth.x, seen.earth.y}, 3);
    seen.moon_brightest = brightest_near(with, seen.moon, 2);
    seen.orbit = difference(with, without);
    return seen;
}

struct f9_seen {
    bool pressed = false;
    std::vector<spot> galaxies;
    box names;
    int width = 0, height = 0, ours_brightest = 0, ours_lit = 0, andromeda_brightest = 0;
};

struct run_seen {
    bool focused = false, finished = false;
    std::vector<f5_seen> f5;
    int orbit_left_in_f6 = -1;
    f9_seen f9;
};

void drive(run_seen& seen) {
    seen.f5.push_back(look_at_f5("TEST_DECEMBER_2026", "december_2026"));
    seen.f5.push_back(look_at_f5("TEST_MARCH_2027", "march_2027"));
    seen.f5.push_back(look_at_f5("TEST_JULY_2030", "july_2030"));
    // Another preset after F5 keeps no satellite orbit: switching them off changes nothing.
    press_function_key(5, false);
    settle();
    press_settled(6);
    picture f6, f6_off;
    capture("F6_after_F5.png", f6);
    run_set_settled("TEST_SATELLITE_ORBITS_OFF");
    capture("F6_after_F5_orbits_off.png", f6_off);
    seen.orbit_left_in_f6 = difference(f6, f6_off).pixels;

    f9_seen& f9 = seen.f9;
    f9.pressed = press_settled(9);
    for (const char* key : LOCAL_GROUP) f9.galaxies.push_back(seen_at(key));
    picture named, unnamed;
    if (!capture("F9.png", named)) return;
    run_set_settled("TEST_GALAXY_NAMES_OFF");
    if (!capture("F9_no_names.png", unnamed)) return;
    f9.width = named.width();
    f9.height = named.height();
    f9.names = difference(named, unnamed);
    // Our galaxy's bright middle lies 8 kpc from the Sun at the centre of the view.
    const spot centre{named.width() / 2.0, named.height() / 2.0};
    f9.ours_brightest = brightest_near(unnamed, centre, 30);
    f9.ours_lit = lit_near(unnamed, centre, 80);
    f9.andromeda_brightest = brightest_near(unnamed, f9.galaxies[1], 4);
}

}  // namespace

TEST_F(PresetFramingRun, F5FramesTheEarthAndTheMoonsOrbitAndF9TheGalaxiesItNames) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    run_seen seen;
    const int result = run_kovalu_focused(seen.focused, [&seen] {
        settle();
        drive(seen);
        seen.finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused);
    ASSERT_TRUE(seen.finished);

    // The date is drawn over the bottom 90 rows; the Moon's name runs 60 pixels to its right.
    for (const f5_seen& f : seen.f5) {
        SCOPED_TRACE("F5 at the date of " + std::to_string(&f - seen.f5.data()));
        EXPECT_TRUE(f.pressed);
        ASSERT_GT(f.width, 0);
        EXPECT_LT(f.earth.off_centre, 2) << "the Earth is at the centre";
        EXPECT_GT(f.earth_brightest, 100) << "the Earth is drawn lit";
        EXPECT_GT(f.moon.x, 20);
        EXPECT_LT(f.moon.x, f.width - 80);
        EXPECT_GT(f.moon.y, 20);
        EXPECT_LT(f.moon.y, f.height - 90) << "the Moon stands above the date";
        EXPECT_GT(f.moon_brightest, 60) << "the Moon is drawn where it stands";
        EXPECT_GT(f.orbit.pixels, 500) << "the Moon's orbit is drawn";
        EXPECT_LT(f.orbit.left, f.earth.x - 150);
        EXPECT_GT(f.orbit.right, f.earth.x + 150);
        EXPECT_LT(f.orbit.top, f.earth.y - 40);
        EXPECT_GT(f.orbit.bottom, f.earth.y + 40) << "the orbit runs round the Earth";
        EXPECT_GT(f.orbit.left, 10);
        EXPECT_LT(f.orbit.right, f.width - 10);
        EXPECT_GT(f.orbit.top, 10);
        EXPECT_LT(f.orbit.bottom, f.height - 90) << "the whole orbit is inside, above the date";
    }
    EXPECT_EQ(seen.orbit_left_in_f6, 0) << "F6 after F5 shows the satellites' orbits";

    const f9_seen& f9 = seen.f9;
    EXPECT_TRUE(f9.pressed);
    ASSERT_GT(f9.width, 0);
    for (size_t i = 0; i < std::size(LOCAL_GROUP); ++i) {
        const spot& g = f9.galaxies[i];
        SCOPED_TRACE(std::string(LOCAL_GROUP[i]) + " at " + std::to_string(g.x) + ", " + std::to_string(g.y));
        EXPECT_GT(g.x, 0.05 * f9.width);
        EXPECT_LT(g.x, 0.95 * f9.width);
        EXPECT_GT(g.y, 0.05 * f9.height);
        EXPECT_LT(g.y, 0.95 * f9.height) << "the galaxy stands inside the window";
    }
    EXPECT_GT(f9.names.pixels, 1000) << "F9 names its galaxies";
    EXPECT_GT(f9.names.left, 8);
    EXPECT_LT(f9.names.right, f9.width - 8);
    EXPECT_GT(f9.names.top, 8);
    EXPECT_LT(f9.names.bottom, f9.height - 8) << "no name is cut by the window's edge";
    EXPECT_GT(f9.ours_brightest, 150) << "our galaxy is drawn at the centre";
    EXPECT_GT(f9.ours_lit, 1000) << "our galaxy shows its disc, not a streak";
    EXPECT_GT(f9.andromeda_brightest, 60) << "Andromeda is drawn where it stands";
}

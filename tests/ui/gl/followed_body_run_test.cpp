// Kovalu on a copy of the default data set, landed in Tokyo with F2 pressed through the X server, then
// following a body of the sky, as a user does with View target or a program with SetViewTarget; each
// view read back from the drawn frame (the capture command). A followed body leaves the horizon level
// and the ground in place: the horizon grid's parallels run level across the picture, the Moon's
// bright limb faces the Sun where ERFA puts it on a level picture, and a Sun that has set is hidden
// by the ground, with no star below the horizon.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "formats/modes.h"
#include "platform/messages.h"
#include "script/object_table.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/erfa_horizon.h"
#include "support/frame_picture.h"
#include "support/moon_disc.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

constexpr double DEG = M_PI / 180;
constexpr double TOKYO_LONGITUDE = 139.767, TOKYO_LATITUDE = 35.681;
constexpr int MENU_VIEW_TARGET_MOON = 13100, MENU_VIEW_TARGET_SUN = 13000;

// Added to the default program's command file of the copy, with the Moon's phases.
constexpr const char* COMMAND_SETS = R"(
DefCommandSet[TEST_QUIET]
	SwitchOff(STAR_NAME, CONSTELLATION_LINE, CONSTELLATION_NAME, DATE_DISP, SUN_NAME, PLANET_NAME, SATELLITE_NAME, SUBTITLES_DISP, INFO_WINDOW_DISP, NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)

DefCommandSet[TEST_BARE_SKY]
	SetMode(ATMOSPHERE, ATMOSPHERE_NONE)
	SetPlanetariumAngle(45)

DefCommandSet[TEST_MOON_CLOSE]
	SetMode(ATMOSPHERE, ATMOSPHERE_MULTIPLE)
	SetPlanetariumAngle(2)

DefCommandSet[TEST_FOLLOW_MOON]
	SetViewTarget(SAT_E_MOON)

DefCommandSet[TEST_SUNSET]
	SetDateTime(2026/12/13 16:50:0.0 9)
	SwitchOff(DATE_DISP, INFO_WINDOW_DISP, SUBTITLES_DISP)
)";

class FollowedBodyRun : public program_sets_run {
  protected:
    FollowedBodyRun() : program_sets_run("kvl_followed_body_run", moon_phase_sets() + COMMAND_SETS) {}
};

// A View target menu item chosen, and the turn it starts run to its end.
bool follow_by_menu(int item, const char* key) {
    post_to_main_window(message_kind::command, item);
    const int body = find_object_index(key);
    return wait_for([body] { return get_mode(VIEW_TARGET) == body; }, 60s) && settle();
}

// F2: the planetarium at the landing site, facing the first view's direction.
bool land_with_f2() {
    const key_press p = press_function_key(2, false);
    return p.seen_down && p.seen_up && settle();
}

// The horizon grid's colour, cyan, drawn on a dark sky; its lines are smoothed, so a line between
// two rows lights both dimly.
int grid_strength(const picture& p, int x, int y) {
    const unsigned char* c = p.at(x, y);
    return std::min(c[1] - c[0], c[2] - c[0]);
}

bool grid_pixel(const picture& p, int x, int y) {
    return grid_strength(p, x, y) > 30;
}

// The row of the grid line nearest `y` in column x, within `reach` rows, its strongest pixel.
std::optional<int> grid_row_near(const picture& p, int x, int y, int reach) {
    std::optional<int> best;
    for (int r = std::max(0, y - reach); r <= std::min(p.height() - 1, y + reach); ++r)
        if (grid_pixel(p, x, r) && (!best || grid_strength(p, x, r) > grid_strength(p, x, *best))) best = r;
    return best;
}

// The row a line through (x0, y0) reaches `span` columns away in direction `step`, followed column by
// column; none when it turns steeper than four rows a column or breaks for more than four columns.
std::optional<int> follow_line(const picture& p, int x0, int y0, int step, int span) {
    int y = y0, gap = 0;
    for (int i = 1; i <= span; ++i) {
        const std::optional<int> r = grid_row_near(p, x0 + step * i, y, 4);
        if (r) {
            y = *r;
            gap = 0;
        } else if (++gap > 4) {
            return std::nullopt;
        }
    }
    return y;
}

// The slopes (degrees, positive when the right side is higher) of the grid lines that cross the
// picture's middle column and run on a tenth of its width to each side. In a level view those are
// the parallels of altitude, each symmetric about that column; the meridians run along it or cross it
// only at the zenith, on row `zenith_row` of a level view, left out with `zenith_margin` rows
// around it.
std::vector<double> grid_slopes_across_middle(const picture& p, int zenith_row, int zenith_margin) {
    std::vector<double> slopes;
    const int x = p.width() / 2, span = p.width() / 10;
    for (int y = 0; y < p.height(); ++y) {
        if (!grid_pixel(p, x, y)) continue;
        const int start = y;
        while (y + 1 < p.height() && grid_pixel(p, x, y + 1)) ++y;
        if (y - start > 6) continue;  // a line along the column
        const int middle = (start + y) / 2;
        // Near the zenith the meridians meet and the parallels curve tightly between them.
        if (std::abs(middle - zenith_row) < zenith_margin) continue;
        const std::optional<int> left = follow_line(p, x, middle, -1, span);
        const std::optional<int> right = follow_line(p, x, middle, 1, span);
        if (left && right) slopes.push_back(std::atan2(double(*left - *right), 2.0 * span) / DEG);
    }
    return slopes;
}

// ERFA's direction of a geocentric body (scene axes) in Tokyo's east, north, zenith axes.
vector3<double> local_direction(const vector3<double>& scene, double jd_ut) {
    const vector3<double> u = scene.normalized();
    double r[3][3], in[3] = {u.x, u.y, u.z}, eq[3], ra, dec, az, alt;
    eraIr(r);
    eraRx(-OBLIQUITY_J2000_IAU1976, r);
    eraRxp(r, in, eq);
    eraC2s(eq, &ra, &dec);
    erfa_az_alt(jd_ut + 69.2 / 86400, 69.2, ra / DEG, dec / DEG, TOKYO_LONGITUDE, TOKYO_LATITUDE, az, alt);
    return {std::sin(az * DEG) * std::cos(alt * DEG), std::cos(az * DEG) * std::cos(alt * DEG),
            std::sin(alt * DEG)};
}

// Where the Sun lies from the Moon on a level picture centred on the Moon, by ERFA alone: unit,
// right and up.
void level_sun_direction(double jd_ut, double& x, double& y) {
    vector3<double> moon, sun;
    erfa_moon_and_sun(jd_ut, moon, sun);
    const vector3<double> m = local_direction(moon, jd_ut), s = local_direction(sun, jd_ut);
    const vector3<double> right = cross(m, vector3<double>{0, 0, 1}).normalized();
    const vector3<double> up = cross(right, m);
    const vector3<double> along = s - m * dot(s, m);
    const double n = std::hypot(dot(along, right), dot(along, up));
    x = dot(along, right) / n;
    y = dot(along, up) / n;
}

// The row of the zenith on a level picture of a 45 degree field centred on the Moon (ERFA's).
int zenith_row(const picture& p, double jd_ut) {
    vector3<double> moon, sun;
    erfa_moon_and_sun(jd_ut, moon, sun);
    const double altitude = std::asin(local_direction(moon, jd_ut).z);
    const double f = p.height() / 2.0 / std::tan(22.5 * DEG);
    return int(std::lround(p.height() / 2.0 - f * std::tan(M_PI / 2 - altitude)));
}

// 20 degrees of that picture, in rows.
int zenith_margin(const picture& p) {
    return int(p.height() / 2.0 / std::tan(22.5 * DEG) * std::tan(20 * DEG));
}

}  // namespace

// At four phases of the Moon, followed through the View target menu or by the program: the horizon
// grid's parallels run level through the middle of the view, and the bright limb faces the Sun's
// direction on a level picture (ERFA), within 15 degrees.
TEST_F(FollowedBodyRun, AFollowedMoonKeepsTheHorizonLevelAndFacesTheSun) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct seen_look {
        bool landed = false, following = false, level_captured = false, close_captured = false;
        std::vector<double> slopes;
        moon_view moon;
        lit_disc disc;
    };
    std::vector<seen_look> seen(std::size(MOON_PHASES));
    bool focused = false;
    const int result = run_kovalu_focused(focused, [&] {
        run_set("TEST_QUIET");
        for (size_t i = 0; i < std::size(MOON_PHASES); ++i) {
            const moon_phase& l = MOON_PHASES[i];
            seen_look& s = seen[i];
            run_set(l.date_set);
            s.landed = land_with_f2();
            // The quarters by View target > Moon, the others by SetViewTarget in a command set.
            const bool by_menu = i % 2 == 1;
            s.following = by_menu ? follow_by_menu(MENU_VIEW_TARGET_MOON, "SAT_E_MOON")
                                  : (run_set("TEST_FOLLOW_MOON"), true);
            run_set("TEST_BARE_SKY");
            settle();
            picture p;
            const std::string name = std::string("followed_moon_") + l.name;
            s.level_captured = capture(name + "_grid.png", p);
            if (s.level_captured)
                s.slopes = grid_slopes_across_middle(p, zenith_row(p, l.jd_ut), zenith_margin(p));
            run_set("TEST_MOON_CLOSE");
            settle();
            s.close_captured = capture(name + "_2deg.png", p);
            s.moon = moon_in_view(p.height(), l.jd_ut);
            level_sun_direction(l.jd_ut, s.moon.sun_x, s.moon.sun_y);
            if (s.close_captured && s.moon.valid) s.disc = measure_disc(p, s.moon);
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused);
    for (size_t i = 0; i < std::size(MOON_PHASES); ++i) {
        SCOPED_TRACE(MOON_PHASES[i].name);
        const seen_look& s = seen[i];
        EXPECT_TRUE(s.landed);
        EXPECT_TRUE(s.following);
        ASSERT_TRUE(s.level_captured);
        ASSERT_FALSE(s.slopes.empty()) << "a parallel of the horizon grid crosses the middle of the view";
        for (const double slope : s.slopes) EXPECT_NEAR(slope, 0, 1) << "the horizon grid runs level";
        ASSERT_TRUE(s.close_captured);
        ASSERT_TRUE(s.moon.valid);
        EXPECT_LT(std::hypot(s.moon.centre.x, s.moon.centre.y), 2) << "the Moon is in the middle";
        if (s.moon.lit_fraction > 0.97) continue;  // no limb to face the Sun
        expect_lit_towards_sun(s.disc, s.moon);
    }
}

// Tokyo at 16:50 local time, the Sun 4.7 degrees below the horizon and followed through View target >
// Sun: below the horizon the view shows the ground, dark and empty, not the stars, names and Sun
// behind it.
TEST_F(FollowedBodyRun, AFollowedSunBelowTheHorizonIsBehindTheGround) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct {
        bool focused = false, landed = false, following = false, captured = false;
        double brightest = 255, median = 255, sky = 0;
        int lit_pixels = -1;
    } seen;
    const int result = run_kovalu_focused(seen.focused, [&seen] {
        run_set("TEST_SUNSET");
        seen.landed = land_with_f2();
        run_set("TEST_SUNSET");  // F2 brings the captions back
        seen.following = follow_by_menu(MENU_VIEW_TARGET_SUN, "SUN");
        picture p;
        seen.captured = capture("followed_sun_below_horizon.png", p);
        if (!seen.captured) return;
        // From 3 degrees under the Sun, the middle of the view, down to the bottom edge.
        const double per_degree = p.height() / 2.0 / std::tan(22.5 * DEG) * DEG;
        const int top = p.height() / 2 + int(3 * per_degree);
        std::vector<double> levels;
        seen.brightest = 0;
        seen.lit_pixels = 0;
        for (int y = top; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                levels.push_back(p.level(x, y));
                seen.brightest = std::max(seen.brightest, double(p.brightest(x, y)));
                if (p.brightest(x, y) > 40) ++seen.lit_pixels;
            }
        seen.median = median(levels);
        std::vector<double> sky;
        for (int x = 0; x < p.width(); ++x) sky.push_back(p.level(x, int(8 * per_degree)));
        seen.sky = median(sky);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused);
    EXPECT_TRUE(seen.landed);
    EXPECT_TRUE(seen.following);
    ASSERT_TRUE(seen.captured);
    EXPECT_GT(seen.sky, 10) << "the twilight sky above the horizon";
    EXPECT_LE(seen.median, 3) << "the ground below the horizon is dark";
    EXPECT_EQ(seen.lit_pixels, 0) << "no star, name or Sun shows through the ground; brightest "
                                  << seen.brightest;
}

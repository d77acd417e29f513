// Kovalu on a copy of the default data set, the planetarium opened with F2 through the X server and
// turned to the Moon, at three phases in the evening sky of Tokyo, at the planetarium's own field of
// view and at 40 degrees: the lit Moon's brightest pixels are as bright as the brightest star's or
// planet's, and its brightest part lies toward the Sun.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/moon_disc.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

struct sky_phase {
    const char* date_set;
    double jd_ut;
    const char* name;
};
constexpr sky_phase PHASES[] = {
    {"TEST_SKY_CRESCENT", 2461389.9527778, "crescent"},  // 2026-12-15 19:52 Tokyo, about 36 % lit
    {"TEST_SKY_GIBBOUS", 2461394.9527778, "gibbous"},    // 2026-12-20 19:52
    {"TEST_SKY_FULL", 2461399.1194444, "full"},          // 2026-12-24 23:52
};

constexpr const char* TEST_SETS = R"(
DefCommandSet[TEST_SKY_CRESCENT]
	SetDateTime(2026/12/15 19:52:0.0 9)
DefCommandSet[TEST_SKY_GIBBOUS]
	SetDateTime(2026/12/20 19:52:0.0 9)
DefCommandSet[TEST_SKY_FULL]
	SetDateTime(2026/12/24 23:52:0.0 9)
DefCommandSet[TEST_QUIET]
	SwitchOff(STAR_NAME, CONSTELLATION_LINE, CONSTELLATION_NAME, GRID_HORIZONTAL_DISP, DATE_DISP, SUN_NAME, PLANET_NAME, SATELLITE_NAME, SUBTITLES_DISP, INFO_WINDOW_DISP, NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)
DefCommandSet[TEST_MOON]
	ChangeViewTarget(SAT_E_MOON)
DefCommandSet[TEST_FIELD_40]
	SetPlanetariumAngle(40)
)";

class MoonInTheSkyRun : public program_sets_run {
  protected:
    MoonInTheSkyRun() : program_sets_run("kvl_moon_in_the_sky_run", TEST_SETS) {}
};

// The mean of the n brightest levels among the pixels `inside` picks.
double brightest_mean(const picture& p, int n, const std::function<bool(int, int)>& inside, int x0, int y0,
                      int x1, int y1) {
    std::vector<double> levels;
    for (int y = std::max(0, y0); y <= std::min(p.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(p.width() - 1, x1); ++x)
            if (inside(x, y)) levels.push_back(p.level(x, y));
    std::sort(levels.rbegin(), levels.rend());
    double sum = 0;
    const int k = std::min(n, int(levels.size()));
    for (int i = 0; i < k; ++i) sum += levels[size_t(i)];
    return k ? sum / k : 0;
}

struct sky_seen {
    bool captured = false;
    moon_view moon;
    double moon_brightest = 0, star_brightest = 0;
    double toward_sun = 1;  // cosine between the bright part's offset from the centre and the Sun
};

// The Moon's four brightest pixels against those of the brightest point of light elsewhere, and
// where the Moon's brightest pixels lie on its disc.
sky_seen look(const std::string& name, double jd_ut) {
    sky_seen s;
    picture p;
    s.captured = capture(name, p);
    s.moon = moon_in_view(p.height(), jd_ut);
    if (!s.captured || !s.moon.valid) return s;
    const double cx = p.width() / 2.0 + s.moon.centre.x, cy = p.height() / 2.0 - s.moon.centre.y;
    const double r = s.moon.radius_px + 2;
    const auto on_moon = [&](int x, int y) { return std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r; };
    s.moon_brightest = brightest_mean(p, 4, on_moon, int(cx - r), int(cy - r), int(cx + r), int(cy + r));
    int sx = 0, sy = 0;
    double most = -1;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (!(std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r + 6) && p.level(x, y) > most) {
                most = p.level(x, y);
                sx = x;
                sy = y;
            }
    s.star_brightest = brightest_mean(
        p, 4, [](int, int) { return true; }, sx - 3, sy - 3, sx + 3, sy + 3);
    double ox = 0, oy = 0;
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x)
            if (on_moon(x, y) && p.level(x, y) >= 0.8 * s.moon_brightest) {
                ox += x + 0.5 - cx;
                oy += cy - (y + 0.5);
            }
    if (const double n = std::hypot(ox, oy); n > 0)
        s.toward_sun = (ox * s.moon.sun_x + oy * s.moon.sun_y) / n;
    return s;
}

TEST_F(MoonInTheSkyRun, TheLitMoonOutshinesEveryStarAndPlanetAtEveryFieldOfView) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool focused = false, finished = false;
    std::vector<sky_seen> opening, wide;
    const int result = run_kovalu_focused(focused, [&] {
        settle();
        for (const sky_phase& phase : PHASES) {
            run_set_settled(phase.date_set);
            press_settled(2);
            run_set("TEST_QUIET");
            run_set_settled("TEST_MOON");
            opening.push_back(look(std::string("sky_") + phase.name + "_first_view.png", phase.jd_ut));
            run_set_settled("TEST_FIELD_40");
            wide.push_back(look(std::string("sky_") + phase.name + "_40.png", phase.jd_ut));
        }
        finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(finished);
    for (size_t i = 0; i < std::size(PHASES); ++i) {
        for (const sky_seen* s : {&opening[i], &wide[i]}) {
            SCOPED_TRACE(std::string(PHASES[i].name) +
                         (s == &wide[i] ? " at 40 degrees" : " at the first view"));
            ASSERT_TRUE(s->captured);
            ASSERT_TRUE(s->moon.valid) << "the Moon is not in the view";
            EXPECT_GE(s->moon_brightest, 250) << "the Moon is drawn grey";
            EXPECT_GE(s->moon_brightest, s->star_brightest) << "a star or planet outshines the Moon";
            if (s->moon.lit_fraction < 0.95) {
                EXPECT_GT(s->toward_sun, std::cos(45 * M_PI / 180))
                    << "the bright side faces away from the Sun";
            }
        }
    }
}

}  // namespace

// Kovalu on a copy of the default data set, the planetarium opened with F2 through the X server and
// turned west over Stockholm in the twilight of 2027-06-10 21:30 UTC, the Sun 6 degrees down: Jupiter
// (about -2 mag, 10 degrees up) and its name stand out of the dim sky around them as Mars (about
// +1.5 mag, higher up) does. The planets' places come from ERFA, projected with the program's camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/kvl_draw_struct.h"
#include "support/default_data.h"
#include "support/erfa_horizon.h"
#include "support/frame_picture.h"
#include "support/moon_disc.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

constexpr double JD_TT = 2461566.5 + 21.5 / 24 + 69.184 / 86400;  // 2027-06-10 21:30 UTC
constexpr double DELTA_T = 69.3;
constexpr double LONGITUDE = 18.07, LATITUDE = 59.33;
constexpr int JUPITER = 5, MARS = 4;  // ERFA's numbers

// The guides and the stars' names off, the planets' names on: what is measured is a planet and its
// name on the sky.
constexpr const char* TEST_SETS = R"(
DefCommandSet[TEST_QUIET]
	SwitchOff(STAR_NAME, CONSTELLATION_LINE, CONSTELLATION_NAME, GRID_HORIZONTAL_DISP, DATE_DISP, SUBTITLES_DISP, INFO_WINDOW_DISP, NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)
	SwitchOn(PLANET_DISP, PLANET_NAME)
DefCommandSet[TEST_STOCKHOLM_TWILIGHT]
	SetLonLat(18.07, 59.33)
	SetDateTime(2027/06/10 21:30:00 0)
	SetPlanetariumAzimuth(275)
	SetPlanetariumLatitude(12)
	SetPlanetariumAngle(40)
)";

class TwilightPlanetRun : public program_sets_run {
  protected:
    TwilightPlanetRun() : program_sets_run("kvl_twilight_planet_run", TEST_SETS) {}
};

// ERFA's planet in the scene's axes, and its azimuth and altitude at the site.
struct erfa_planet {
    vector3<double> direction;
    double azimuth = 0, altitude = 0;
};

erfa_planet erfa_place(int planet) {
    erfa_planet p;
    double ra = 0, dec = 0;
    erfa_planet_ra_dec(planet, JD_TT, ra, dec);
    p.direction = scene_direction(ra, dec);
    erfa_az_alt(JD_TT, DELTA_T, ra, dec, LONGITUDE, LATITUDE, p.azimuth, p.altitude);
    return p;
}

// Where the last frame drew a direction, in pixels from the picture's top left.
struct spot {
    double x = 0, y = 0;
    bool in_view = false;
};

spot where_drawn(const picture& p, const vector3<double>& direction) {
    const std::lock_guard lock(scene_lock());
    const seen_direction s = project(scene_view_context(current_display_mode()), direction, p.height());
    spot out{p.width() / 2.0 + s.x, p.height() / 2.0 - s.y, s.in_front};
    out.in_view =
        out.in_view && out.x > 20 && out.x < p.width() - 100 && out.y > 40 && out.y < p.height() - 20;
    return out;
}

struct planet_seen {
    spot at;
    double peak = 0;      // the brightest channel within 5 pixels of the planet's place
    double sky = 0;       // the median level 15 to 25 pixels away, off the name's side
    int name_pixels = 0;  // up and to the right, where the name stands: well above the sky
};

planet_seen look_at(const picture& p, const vector3<double>& direction) {
    planet_seen s;
    s.at = where_drawn(p, direction);
    if (!s.at.in_view) return s;
    std::vector<double> ring;
    for (int dy = -25; dy <= 25; ++dy)
        for (int dx = -25; dx <= 25; ++dx) {
            const int x = int(s.at.x) + dx, y = int(s.at.y) + dy;
            const double r = std::hypot(dx, dy);
            if (r <= 5) s.peak = std::max(s.peak, double(p.brightest(x, y)));
            if (r >= 15 && r <= 25 && !(dx > 0 && dy < 0)) ring.push_back(p.level(x, y));
        }
    s.sky = median(ring);
    for (int y = int(s.at.y) - 30; y <= int(s.at.y) + 4; ++y)
        for (int x = int(s.at.x) + 2; x <= int(s.at.x) + 90; ++x)
            if (std::hypot(x - s.at.x, y - s.at.y) > 8 && p.level(x, y) > s.sky + 40) ++s.name_pixels;
    return s;
}

TEST_F(TwilightPlanetRun, ABrightPlanetAndItsNameShowInADimTwilightSky) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    const erfa_planet jupiter = erfa_place(JUPITER), mars = erfa_place(MARS);
    EXPECT_NEAR(jupiter.azimuth, 282, 1.5);
    EXPECT_NEAR(jupiter.altitude, 10, 1.5);
    bool focused = false, captured = false;
    planet_seen jupiter_seen, mars_seen;
    const int result = run_kovalu_focused(focused, [&] {
        settle();
        press_settled(2);
        run_set_settled("TEST_QUIET");
        run_set_settled("TEST_STOCKHOLM_TWILIGHT");
        picture p;
        captured = capture("stockholm_twilight.png", p);
        if (!captured) return;
        jupiter_seen = look_at(p, jupiter.direction);
        mars_seen = look_at(p, mars.direction);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(captured);
    ASSERT_TRUE(jupiter_seen.at.in_view) << "Jupiter is not in the view";
    ASSERT_TRUE(mars_seen.at.in_view) << "Mars is not in the view";
    EXPECT_GT(jupiter_seen.sky, 8) << "the twilight sky is drawn";
    EXPECT_GE(mars_seen.peak, mars_seen.sky + 80) << "Mars shows";
    EXPECT_GE(jupiter_seen.peak, jupiter_seen.sky + 80) << "Jupiter shows";
    EXPECT_GE(jupiter_seen.peak, mars_seen.peak) << "Jupiter is brighter than Mars";
    EXPECT_GE(mars_seen.name_pixels, 20) << "Mars's name shows";
    EXPECT_GE(jupiter_seen.name_pixels, 20) << "Jupiter's name shows";
}

}  // namespace

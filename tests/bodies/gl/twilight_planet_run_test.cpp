// Kovalu on a copy of the default data set, the planetarium opened with F2 through the X server and
// turned west over Stockholm in the twilight of 2027-06-10 21:30 UTC, the Sun 6 degrees down: Jupiter
// (about -2 mag, 10 degrees up) and its name stand out of the dim sky around them as Mars (about
// +1.5 mag, higher up) does. At sunset, the Sun just down, a bright planet and its name still show:
// Venus over Sydney, Jupiter over Stockholm. Through a 2.5 degree field on Jupiter its moons are never
// darker than the sky around them, and one behind the planet leaves its glow whole. Mercury, too
// faint for its point in the sunset sky, is a disc through a 0.3 degree field that is never darker
// than the sky around it. The planets' places come from ERFA, projected with the program's camera;
// the moons' and Mercury's disc's from the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "bodies/planetarium_objects.h"
#include "bodies/satellite_planetarium.h"
#include "core/satellite_records.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/kvl_draw_struct.h"
#include "solar/planetarium_geometry.h"
#include "support/default_data.h"
#include "support/erfa_horizon.h"
#include "support/frame_picture.h"
#include "support/moon_disc.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

constexpr double DELTA_T = 69.3;
constexpr double TT = 69.184 / 86400;                 // TT - UTC, days
constexpr double JD_TT = 2461566.5 + 21.5 / 24 + TT;  // 2027-06-10 21:30 UTC
constexpr double LONGITUDE = 18.07, LATITUDE = 59.33;
constexpr int MERCURY = 1, VENUS = 2, JUPITER = 5, MARS = 4;  // ERFA's numbers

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
DefCommandSet[TEST_SYDNEY_SUNSET]
	SetLonLat(151.21, -33.87)
	SetDateTime(2027/10/12 08:10:00 0)
	SetPlanetariumAzimuth(264)
	SetPlanetariumLatitude(12)
	SetPlanetariumAngle(40)
DefCommandSet[TEST_MERCURY_SUNSET]
	SetLonLat(151.21, -33.87)
	SetDateTime(2027/10/12 08:10:00 0)
	SetPlanetariumAzimuth(259.94)
	SetPlanetariumLatitude(13.32)
	SetPlanetariumAngle(0.3)
DefCommandSet[TEST_STOCKHOLM_SUNSET]
	SetLonLat(18.07, 59.33)
	SetDateTime(2027/06/10 19:55:00 0)
	SetPlanetariumAzimuth(262)
	SetPlanetariumLatitude(20)
	SetPlanetariumAngle(40)
DefCommandSet[TEST_JUPITER_MOONS_SUNSET]
	SetLonLat(18.07, 59.33)
	SetDateTime(2027/06/10 19:55:00 0)
	SetPlanetariumAzimuth(262.3)
	SetPlanetariumLatitude(22.1)
	SetPlanetariumAngle(2.5)
DefCommandSet[TEST_JUPITER_GLOW]
	SetMode(ATMOSPHERE, ATMOSPHERE_MULTIPLE)
	SetLonLat(-92, -33.4)
	SetDateTime(2027/06/06 23:42:00 0)
	SetPlanetariumAzimuth(343.6)
	SetPlanetariumLatitude(39.6)
	SetPlanetariumAngle(2.5)
DefCommandSet[TEST_JUPITER_GLOW_NO_AIR]
	SetMode(ATMOSPHERE, ATMOSPHERE_NONE)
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

erfa_planet erfa_place(int planet, double jd_tt = JD_TT, double longitude = LONGITUDE,
                       double latitude = LATITUDE) {
    erfa_planet p;
    double ra = 0, dec = 0;
    erfa_planet_ra_dec(planet, jd_tt, ra, dec);
    p.direction = scene_direction(ra, dec);
    erfa_az_alt(jd_tt, DELTA_T, ra, dec, longitude, latitude, p.azimuth, p.altitude);
    return p;
}

// The Sun's altitude, degrees.
double erfa_sun_altitude(double jd_tt, double longitude, double latitude) {
    double heliocentric[2][3], barycentric[2][3], ra = 0, dec = 0, azimuth = 0, altitude = 0;
    eraEpv00(jd_tt, 0, heliocentric, barycentric);
    eraSxp(-1, heliocentric[0], heliocentric[0]);
    eraC2s(heliocentric[0], &ra, &dec);
    erfa_az_alt(jd_tt, DELTA_T, eraAnp(ra) / ERFA_DD2R, dec / ERFA_DD2R, longitude, latitude, azimuth,
                altitude);
    return altitude;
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

// The Sun just down, a bright planet's point and its name show on the sunset sky as the eye sees
// them, wherever the planet's own light holds out against that sky.
TEST_F(TwilightPlanetRun, ABrightPlanetAndItsNameShowAtSunset) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct sunset {
        const char* set;
        double jd_tt, longitude, latitude;
        int planet;
        double sun_altitude, planet_altitude;
    };
    const sunset cases[] = {
        {"TEST_SYDNEY_SUNSET", 2461690.5 + (8 + 10 / 60.0) / 24 + TT, 151.21, -33.87, VENUS, -1.7, 14},
        {"TEST_STOCKHOLM_SUNSET", 2461566.5 + (19 + 55 / 60.0) / 24 + TT, LONGITUDE, LATITUDE, JUPITER, -0.5,
         22},
    };
    planet_seen seen[std::size(cases)];
    bool focused = false, captured = true;
    const int result = run_kovalu_focused(focused, [&] {
        settle();
        press_settled(2);
        run_set_settled("TEST_QUIET");
        for (size_t k = 0; k < std::size(cases) && captured; ++k) {
            const sunset& c = cases[k];
            run_set_settled(c.set);
            picture p;
            captured = capture(std::string(c.set) + ".png", p);
            if (captured)
                seen[k] = look_at(p, erfa_place(c.planet, c.jd_tt, c.longitude, c.latitude).direction);
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(captured);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const sunset& c = cases[k];
        SCOPED_TRACE(c.set);
        EXPECT_NEAR(erfa_sun_altitude(c.jd_tt, c.longitude, c.latitude), c.sun_altitude, 0.3);
        EXPECT_NEAR(erfa_place(c.planet, c.jd_tt, c.longitude, c.latitude).altitude, c.planet_altitude, 1.5);
        const planet_seen& s = seen[k];
        ASSERT_TRUE(s.at.in_view) << "the planet is not in the view";
        EXPECT_GT(s.sky, 40) << "the sunset sky is drawn";
        EXPECT_GE(s.peak, std::min(s.sky + 80, 250.0)) << "the planet's point shows on the sky " << s.sky;
        EXPECT_GE(s.name_pixels, 20) << "and so does its name";
    }
}

// A Galilean moon as the last frame drew it: where, and whether Jupiter's disc lies in front of it.
struct moon_place {
    spot at;
    bool behind_jupiter = false;
};

std::vector<moon_place> galilean_moons(const picture& p, spot& jupiter) {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct view = scene_view_context(current_display_mode());
    const planet_view_record& j = planet_view_info[JUPITER - 1];
    const seen_direction c = project(view, j.relative_position, p.height());
    jupiter = {p.width() / 2.0 + c.x, p.height() / 2.0 - c.y, c.in_front};
    std::vector<moon_place> moons;
    for (int k = 0; k < satellite_count(); ++k) {
        if (satellite_key(k).rfind("SAT_J_", 0) != 0 || satellite_radii_km(k).x < 1000) continue;
        double d = 0;
        const vector3<double> u = sky_direction(view, satellite_sky_position(view, k), d);
        const seen_direction s = project(view, u, p.height());
        moon_place m;
        m.at = {p.width() / 2.0 + s.x, p.height() / 2.0 - s.y, s.in_front};
        m.at.in_view =
            m.at.in_view && m.at.x > 10 && m.at.x < p.width() - 10 && m.at.y > 10 && m.at.y < p.height() - 10;
        m.behind_jupiter = d > j.from_camera.norm() &&
                           std::acos(std::clamp(dot(u, j.relative_position), -1.0, 1.0)) < j.radius;
        moons.push_back(m);
    }
    return moons;
}

// The brightest channel within 1.5 pixels of a place.
int peak_at(const picture& p, const spot& at) {
    int peak = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (std::hypot(dx, dy) <= 1.5) peak = std::max(peak, p.brightest(int(at.x) + dx, int(at.y) + dy));
    return peak;
}

// The median brightest channel 4 to 8 pixels around a place.
double around(const picture& p, const spot& at) {
    std::vector<double> ring;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            if (const double r = std::hypot(dx, dy); r >= 4 && r <= 8)
                ring.push_back(p.brightest(int(at.x) + dx, int(at.y) + dy));
    return median(ring);
}

// The darkest level in the 3 x 3 pixels about a place.
double darkest_at(const picture& p, double x, double y) {
    double darkest = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) darkest = std::min(darkest, p.level(int(x) + dx, int(y) + dy));
    return darkest;
}

struct moons_seen {
    picture p;
    spot jupiter;
    std::vector<moon_place> moons;
};

// Through a 2.5 degree field on Jupiter at the Stockholm sunset, each moon clear of the planet's glow
// is a point brighter than the sky around it; where Io passes behind the planet (seen 2027-06-05 23:42 UTC at
// 92 W 33.4 S in the twilight), the planet's glow is left whole at the moon's place, as bright as
// across the planet's centre, with the atmosphere on and off.
TEST_F(TwilightPlanetRun, JupitersMoonsAddToTheSkyAndHideBehindThePlanet) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    const char* sets[] = {"TEST_JUPITER_MOONS_SUNSET", "TEST_JUPITER_GLOW", "TEST_JUPITER_GLOW_NO_AIR"};
    moons_seen seen[std::size(sets)];
    bool focused = false, captured = true;
    const int result = run_kovalu_focused(focused, [&] {
        settle();
        press_settled(2);
        run_set_settled("TEST_QUIET");
        for (size_t k = 0; k < std::size(sets) && captured; ++k) {
            run_set_settled(sets[k]);
            captured = capture(std::string(sets[k]) + ".png", seen[k].p);
            if (captured) seen[k].moons = galilean_moons(seen[k].p, seen[k].jupiter);
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(captured);
    {
        SCOPED_TRACE(sets[0]);
        const moons_seen& t = seen[0];
        ASSERT_TRUE(t.jupiter.in_view);
        int shown = 0;
        for (const moon_place& m : t.moons) {
            if (!m.at.in_view || m.behind_jupiter ||
                std::hypot(m.at.x - t.jupiter.x, m.at.y - t.jupiter.y) < 12)
                continue;
            ++shown;
            EXPECT_GE(peak_at(t.p, m.at), around(t.p, m.at) + 10)
                << "a moon at " << m.at.x << ", " << m.at.y << " is darker than the sky around it";
        }
        EXPECT_GE(shown, 1) << "moons clear of Jupiter in the view";
    }
    for (size_t k = 1; k < std::size(sets); ++k) {
        SCOPED_TRACE(sets[k]);
        const moons_seen& g = seen[k];
        ASSERT_TRUE(g.jupiter.in_view);
        int on_glow = 0;
        for (const moon_place& m : g.moons) {
            if (std::hypot(m.at.x - g.jupiter.x, m.at.y - g.jupiter.y) > 5) continue;
            ++on_glow;
            const double across_x = 2 * g.jupiter.x - m.at.x, across_y = 2 * g.jupiter.y - m.at.y;
            EXPECT_GE(darkest_at(g.p, m.at.x, m.at.y), darkest_at(g.p, across_x, across_y) - 20)
                << "a hole in Jupiter's glow at " << m.at.x << ", " << m.at.y
                << (m.behind_jupiter ? ", behind the planet" : "");
        }
        EXPECT_GE(on_glow, 1) << "a moon on Jupiter's glow";
    }
}

// Where the last frame drew the centre of a planet's disc, in the view 30 pixels from its edges.
spot planet_drawn(const picture& p, int planet) {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct view = scene_view_context(current_display_mode());
    const seen_direction c = project(view, planet_view_info[planet].relative_position, p.height());
    spot s{p.width() / 2.0 + c.x, p.height() / 2.0 - c.y, c.in_front};
    s.in_view = s.in_view && s.x > 30 && s.x < p.width() - 30 && s.y > 30 && s.y < p.height() - 30;
    return s;
}

// At the Sydney sunset of 2027-10-12, the Sun 1.7 degrees down, Mercury (13 degrees up) is too
// faint for its point of light and is drawn from its sphere: through a 0.3 degree field its disc
// shows, its surface with the sky in front of it, and no pixel of it is darker than the sky around.
TEST_F(TwilightPlanetRun, AFaintPlanetsDiscIsNeverDarkerThanTheSky) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    constexpr double jd_tt = 2461690.5 + (8 + 10 / 60.0) / 24 + TT, longitude = 151.21, latitude = -33.87;
    EXPECT_NEAR(erfa_sun_altitude(jd_tt, longitude, latitude), -1.7, 0.3);
    EXPECT_NEAR(erfa_place(MERCURY, jd_tt, longitude, latitude).altitude, 13.3, 0.5);
    bool focused = false, captured = false;
    picture p;
    spot mercury;
    const int result = run_kovalu_focused(focused, [&] {
        settle();
        press_settled(2);
        run_set_settled("TEST_QUIET");
        run_set_settled("TEST_MERCURY_SUNSET");
        captured = capture("mercury_sunset.png", p);
        if (captured) mercury = planet_drawn(p, MERCURY - 1);
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(captured);
    ASSERT_TRUE(mercury.in_view) << "Mercury at " << mercury.x << ", " << mercury.y << " is not in the view";
    // The sky 15 to 25 pixels away and the disc within 8, both off the name's side (up and right).
    std::vector<double> ring;
    double darkest = 255;
    int peak = 0, sky_peak = 0;
    for (int dy = -25; dy <= 25; ++dy)
        for (int dx = -25; dx <= 25; ++dx) {
            if (dx > 0 && dy < 0) continue;
            const int x = int(mercury.x) + dx, y = int(mercury.y) + dy;
            const double r = std::hypot(dx, dy);
            if (r >= 15 && r <= 25) {
                ring.push_back(p.level(x, y));
                sky_peak = std::max(sky_peak, p.brightest(x, y));
            }
            if (r <= 8) {
                darkest = std::min(darkest, p.level(x, y));
                peak = std::max(peak, p.brightest(x, y));
            }
        }
    const double sky = median(ring);
    EXPECT_GT(sky, 40) << "the sunset sky is drawn";
    EXPECT_GE(peak, sky_peak + 10) << "Mercury's disc shows";
    EXPECT_GE(darkest, sky - 3) << "Mercury's disc is darker than the sky " << sky;
}

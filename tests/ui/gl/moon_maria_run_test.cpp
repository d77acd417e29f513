// Kovalu on a copy of the default data set, the planetarium opened with F2 through the X server at
// Cape Town and turned to the Moon, a thin crescent, a quarter and a full Moon in January 2027, each
// at fields of 60, 10 and 2.5 degrees: the lit Moon's brightest part is at full brightness, and the
// full Moon, wherever its disc is large enough to show them, keeps the maria and highlands of its
// texture instead of clipping to a white coin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/moon_disc.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

struct cape_phase {
    const char* date_set;
    double jd_ut;
    const char* name;
};
constexpr cape_phase PHASES[] = {
    {"TEST_CAPE_CRESCENT", 2461416.2777778, "crescent"},  // 2027-01-10 18:40 UT, evening
    {"TEST_CAPE_QUARTER", 2461421.2916667, "quarter"},    // 2027-01-15 19:00 UT
    {"TEST_CAPE_FULL", 2461428.4583333, "full"},          // 2027-01-22 23:00 UT
};

struct field {
    const char* set;
    double degrees;
};
constexpr field FIELDS[] = {{"TEST_FIELD_60", 60}, {"TEST_FIELD_10", 10}, {"TEST_FIELD_2_5", 2.5}};

constexpr const char* TEST_SETS = R"(
DefCommandSet[TEST_CAPE_TOWN]
	SetLonLat(18.42, -33.92)
DefCommandSet[TEST_CAPE_CRESCENT]
	SetDateTime(2027/01/10 18:40:0.0 0)
DefCommandSet[TEST_CAPE_QUARTER]
	SetDateTime(2027/01/15 19:00:0.0 0)
DefCommandSet[TEST_CAPE_FULL]
	SetDateTime(2027/01/22 23:00:0.0 0)
DefCommandSet[TEST_QUIET]
	SwitchOff(STAR_NAME, CONSTELLATION_LINE, CONSTELLATION_NAME, GRID_HORIZONTAL_DISP, DATE_DISP, SUN_NAME, PLANET_NAME, SATELLITE_NAME, SUBTITLES_DISP, INFO_WINDOW_DISP, NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)
DefCommandSet[TEST_MOON]
	ChangeViewTarget(SAT_E_MOON)
DefCommandSet[TEST_FIELD_60]
	SetPlanetariumAngle(60)
DefCommandSet[TEST_FIELD_10]
	SetPlanetariumAngle(10)
DefCommandSet[TEST_FIELD_2_5]
	SetPlanetariumAngle(2.5)
)";

class MoonMariaRun : public program_sets_run {
  protected:
    MoonMariaRun() : program_sets_run("kvl_moon_maria_run", TEST_SETS) {}
};

double luminance(const picture& p, int x, int y) {
    const unsigned char* c = p.at(x, y);
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    const auto at = v.begin() + std::ptrdiff_t(share * double(v.size() - 1));
    std::nth_element(v.begin(), at, v.end());
    return *at;
}

struct moon_seen {
    bool captured = false;
    moon_view moon;
    double radius_px = 0;
    double p10 = 0, p90 = 0;  // luminance inside the disc, its limb left out
    double moon_brightest = 0, star_brightest = 0;
};

moon_seen look(const std::string& name, double jd_ut) {
    moon_seen s;
    picture p;
    s.captured = capture(name, p);
    s.moon = moon_in_view(p.height(), jd_ut);
    if (!s.captured || !s.moon.valid) return s;
    const double cx = p.width() / 2.0 + s.moon.centre.x, cy = p.height() / 2.0 - s.moon.centre.y;
    const double r = s.moon.radius_px;
    s.radius_px = r;
    std::vector<double> inside;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            if (d <= 0.9 * r) inside.push_back(luminance(p, x, y));
            if (d <= r + 2)
                s.moon_brightest = std::max(s.moon_brightest, double(p.brightest(x, y)));
            else if (d > r + 6)
                s.star_brightest = std::max(s.star_brightest, double(p.brightest(x, y)));
        }
    s.p10 = percentile(inside, 0.1);
    s.p90 = percentile(inside, 0.9);
    return s;
}

TEST_F(MoonMariaRun, TheMoonKeepsItsMariaWhileItsBrightestPartIsAtFullBrightness) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool focused = false, finished = false;
    std::vector<moon_seen> seen;
    const int result = run_kovalu_focused(focused, [&] {
        settle();
        press_settled(2);
        run_set_settled("TEST_CAPE_TOWN");
        run_set("TEST_QUIET");
        for (const cape_phase& phase : PHASES) {
            run_set_settled(phase.date_set);
            run_set_settled("TEST_MOON");
            for (const field& f : FIELDS) {
                run_set_settled(f.set);
                seen.push_back(look(std::string("cape_") + phase.name + "_" + f.set + ".png", phase.jd_ut));
            }
        }
        finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(finished);
    ASSERT_EQ(seen.size(), std::size(PHASES) * std::size(FIELDS));
    for (size_t i = 0; i < seen.size(); ++i) {
        const cape_phase& phase = PHASES[i / std::size(FIELDS)];
        const moon_seen& s = seen[i];
        SCOPED_TRACE(std::string(phase.name) + " at " +
                     std::to_string(FIELDS[i % std::size(FIELDS)].degrees) + " degrees");
        ASSERT_TRUE(s.captured);
        ASSERT_TRUE(s.moon.valid) << "the Moon is not in the view";
        EXPECT_GE(s.moon_brightest, 250) << "the lit Moon is drawn grey";
        EXPECT_GE(s.moon_brightest, s.star_brightest) << "a star or planet outshines the Moon";
        // A disc of a few pixels gathers its light into them, as a star's point does.
        if (s.moon.lit_fraction < 0.95 || s.radius_px < 15) continue;
        EXPECT_GE(s.p90, 200) << "the full Moon is drawn dim";
        EXPECT_LE(s.p10, 0.8 * s.p90)
            << "the full Moon's maria are lost: 10th percentile " << s.p10 << ", 90th " << s.p90;
    }
}

}  // namespace

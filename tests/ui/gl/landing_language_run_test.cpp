// Kovalu on a copy of the default data set: landed at Sydney from the menu bar on a summer evening,
// still light there while it is dusk in Tokyo, the view turned west; then Language > 日本語. The site,
// the point landed at, the time and its zone, the view's direction and the sky drawn stay as they
// were; only the site's name is told in Japanese.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/current_time.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/ui_strings.h"
#include "scene/landing_site.h"
#include "scene/locations.h"
#include "scene/navigation.h"
#include "support/default_data.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

// Names, captions and read-outs off, which a language change rightly rewrites; Sydney's evening.
constexpr const char* SETS = R"(
DefCommandSet[TEST_QUIET]
	SwitchOff(STAR_NAME, CONSTELLATION_NAME, SUN_NAME, PLANET_NAME, SATELLITE_NAME, SUBTITLES_DISP, INFO_WINDOW_DISP, DATE_DISP, NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)

DefCommandSet[TEST_SYDNEY_EVENING]
	SetDateTime(2026/12/13 18:30:0.0 10)
	SetPlanetariumAzimuth(250)
	SetPlanetariumLatitude(10)
)";

class LandingLanguageRun : public program_sets_run {
  protected:
    LandingLanguageRun() : program_sets_run("kvl_landing_language_run", SETS) {}
};

struct place_and_view {
    std::string site, site_name;
    double longitude = 0, latitude = 0, zone = 0, jd = 0;
    float azimuth = 0, altitude = 0, angle = 0;
    int main_mode = -1;
    picture sky;
};

place_and_view now(const std::string& picture_name) {
    place_and_view seen;
    {
        const std::lock_guard lock(scene_lock());
        seen.site = current_landing_site_key();
        seen.site_name = ui_text("LANDING_POS_NAME");
        seen.longitude = current_location().longitude;
        seen.latitude = current_location().latitude;
        seen.zone = time_zone();
        seen.jd = current_jd();
        seen.azimuth = planetarium_azimuth;
        seen.altitude = planetarium_latitude;
        seen.angle = view_angle;
        seen.main_mode = get_mode(MODE_MAIN);
    }
    capture(picture_name, seen.sky);
    return seen;
}

// The mean difference of two pictures in levels of 255, over every pixel.
double mean_difference(const picture& a, const picture& b) {
    if (a.width() != b.width() || a.height() != b.height() || a.width() == 0) return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) sum += std::abs(a.level(x, y) - b.level(x, y));
    return sum / (double(a.width()) * a.height());
}

}  // namespace

TEST_F(LandingLanguageRun, ALanguageSwitchKeepsTheSiteTheTimeAndTheView) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool focused = false, landed = false, switched = false;
    place_and_view english, japanese;
    const int result = run_kovalu_focused(focused, [&] {
        if (!settle()) return;
        int sydney = -1;
        {
            const std::lock_guard lock(scene_lock());
            sydney = location_list.find("SYDNEY");
        }
        if (sydney < 0) return;
        // As Landing site > Sydney does.
        post_to_main_window(message_kind::command, LANDING_SITE_ID_BASE + sydney);
        landed = wait_for([] { return current_landing_site_key() == "SYDNEY"; }, 60s);
        if (!landed) return;
        run_set_settled("TEST_QUIET");
        run_set_settled("TEST_SYDNEY_EVENING");
        english = now("sydney_en.png");
        post_to_main_window(message_kind::command, LANGUAGE_ID_BASE + 1);
        switched = wait_for([] { return get_mode(LANGUAGE) == 1; }, 60s) && settle();
        japanese = now("sydney_ja.png");
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(landed) << "the menu's landing item did not land at Sydney";
    ASSERT_TRUE(switched) << "the language menu's item did not switch to Japanese";
    EXPECT_EQ(english.site_name, "Sydney");
    EXPECT_EQ(japanese.site, "SYDNEY") << "the language switch landed elsewhere";
    EXPECT_EQ(japanese.site_name, "シドニー");
    EXPECT_DOUBLE_EQ(japanese.longitude, english.longitude);
    EXPECT_DOUBLE_EQ(japanese.latitude, english.latitude);
    EXPECT_EQ(japanese.zone, 10) << "the clock read-out changed its zone";
    EXPECT_DOUBLE_EQ(japanese.jd, english.jd) << "the time moved";
    EXPECT_EQ(japanese.main_mode, english.main_mode);
    EXPECT_FLOAT_EQ(japanese.azimuth, english.azimuth);
    EXPECT_FLOAT_EQ(japanese.altitude, english.altitude);
    EXPECT_FLOAT_EQ(japanese.angle, english.angle);
    EXPECT_LT(mean_difference(english.sky, japanese.sky), 2)
        << "the sky drawn is not the one before the switch";
}

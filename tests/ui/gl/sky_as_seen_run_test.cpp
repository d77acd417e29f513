// Kovalu on a copy of the default data set, looked at as a user looks at it: driven by command sets
// appended to the default program's command file and by the menu bar's commands and keys, each view
// read back from the drawn frame (the capture command). Tokyo, 2026-12-13 18:40 local time, the Moon
// a waxing crescent low in the south-west with the Sun 26 degrees below the horizon.
//
// The data set that tools/make_default_data.py builds into data/ brings the Moon, the stars and the
// Milky Way (support/default_data.h: the checks that need the Moon fail without it under scripts/test).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "bodies/planetarium_objects.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "core/satellite_records.h"
#include "display/scene_rendering.h"
#include "display/screen_capture.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "gfx/image.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/png_file.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "platform/mouse_input.h"
#include "scene/navigation.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "script/switches.h"
#include "solar/view_target_change.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/erfa_horizon.h"
#include "support/frame_picture.h"
#include "support/moon_disc.h"
#include "support/program_run.h"

namespace {

using namespace std::chrono_literals;

constexpr double DEG = M_PI / 180;

// Added to the default program's command file of the copy, with the Moon's phases: the user's date,
// and the guides, names and captions off so that what is measured is the sky itself.
constexpr const char* COMMAND_SETS = R"(
DefCommandSet[TEST_QUIET]
	SwitchOff(STAR_NAME, CONSTELLATION_LINE, CONSTELLATION_NAME, GRID_HORIZONTAL_DISP, DATE_DISP, SUN_NAME, PLANET_NAME, SATELLITE_NAME, SUBTITLES_DISP, INFO_WINDOW_DISP, NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)

DefCommandSet[TEST_CRESCENT]
	SetDateTime(2026/12/13 18:40:0.0 9)

DefCommandSet[TEST_FIELD_10]
	SetPlanetariumAngle(10)

DefCommandSet[TEST_FIRST_VIEW]
	LandingInit()

DefCommandSet[TEST_MOON]
	ChangeViewTarget(SAT_E_MOON)

DefCommandSet[TEST_MOON_CLOSE]
	SetPlanetariumAngle(2)

DefCommandSet[TEST_SPACE]
	SetMainMode(MODE_MAIN_SPACE)
	SetTarget(SUN)
	SetScale(0.0001)

DefCommandSet[TEST_DOME]
	SetDispMode(MODE_DISPLAY_DOME_MASTER)
)";

class SkyAsSeenRun : public data_copy_run {
  protected:
    SkyAsSeenRun() : data_copy_run("kvl_sky_as_seen_run") {}
    void SetUp() override {
        data_copy_run::SetUp();
        data_built = default_data_built(".");
        add_command_sets(moon_phase_sets() + COMMAND_SETS);
    }
    bool data_built = false;
};

float planetarium_latitude_now() {
    const std::lock_guard lock(scene_lock());
    return planetarium_latitude;
}

float view_angle_now() {
    const std::lock_guard lock(scene_lock());
    return scene_view_context(current_display_mode()).view_angle;
}

bool is_realtime_on() {
    return is_switch_on(SWITCH_REALTIME_MODE);
}

// The mean level of a row band across the picture's middle third, by the median of each row, so that
// single stars and lights do not count.
double row_level(const picture& p, int y) {
    std::vector<double> v;
    for (int x = p.width() / 3; x < 2 * p.width() / 3; ++x) v.push_back(p.level(x, y));
    return median(v);
}

}  // namespace

// At four phases, each at two fields of view, the bright limb faces the Sun as ERFA places it, the
// lit share of the disc follows ERFA's phase angle, the full Moon is near white and the dark side is
// not darker than the sky beside it; at the first view's field of view the small crescent is still
// brighter than the sky around it.
TEST_F(SkyAsSeenRun, TheMoonIsLitFromTheSunsSideAtEveryPhaseAndField) {
    KVL_NEED(data_built, "the default data set");
    // Each phase at 2 degrees and at 10.
    struct look {
        const moon_phase& phase;
        bool close;
        std::string name() const {
            return std::string("moon_") + phase.name + (close ? "_2.png" : "_10.png");
        }
    };
    std::vector<look> looks;
    for (const moon_phase& phase : MOON_PHASES)
        for (const bool close : {true, false}) looks.push_back({phase, close});
    struct phase_seen {
        bool captured = false;
        moon_view moon;
        lit_disc disc;
    };
    std::vector<phase_seen> seen(looks.size());
    phase_seen wide;
    bool drawn = false;
    const int result = run_kovalu_driven([&, stale = drawn_date()] {
        drawn = first_frame_drawn(stale);
        if (drawn) {
            run_set("TEST_QUIET");
            const auto take = [](const char* date, const char* field, double jd_ut, const char* name,
                                 phase_seen& out) {
                run_set(date);
                run_set("TEST_FIRST_VIEW");
                settle();
                run_set("TEST_MOON");
                if (field) run_set(field);
                settle();
                picture p;
                out.captured = capture(name, p);
                out.moon = moon_in_view(p.height(), jd_ut);
                if (out.captured && out.moon.valid) out.disc = measure_disc(p, out.moon);
            };
            for (size_t i = 0; i < looks.size(); ++i)
                take(looks[i].phase.date_set, looks[i].close ? "TEST_MOON_CLOSE" : "TEST_FIELD_10",
                     looks[i].phase.jd_ut, looks[i].name().c_str(), seen[i]);
            take("TEST_CRESCENT", nullptr, 2461387.9027778, "moon_first_view.png", wide);
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(drawn);
    for (size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(looks[i].name());
        const phase_seen& s = seen[i];
        ASSERT_TRUE(s.captured);
        ASSERT_TRUE(s.moon.valid);
        const lit_disc& d = s.disc;
        ASSERT_GT(s.moon.radius_px, looks[i].close ? 40 : 10) << "the Moon fills part of the view";
        EXPECT_NEAR(d.lit_share, s.moon.lit_fraction, 0.1);
        EXPECT_GE(d.dark_side + 2, d.sky_beyond) << "the dark side is not darker than the sky";
        if (s.moon.lit_fraction > 0.97) {
            EXPECT_GE(d.brightest, 235) << "the full Moon is near white";
            continue;
        }
        expect_lit_towards_sun(d, s.moon);
    }
    ASSERT_TRUE(wide.captured);
    ASSERT_TRUE(wide.moon.valid);
    EXPECT_LT(wide.moon.radius_px, 10) << "the first view's field of view shows the Moon small";
    EXPECT_GT(wide.disc.brightest, 60) << "the crescent shows";
    EXPECT_GT(wide.disc.brightest, wide.disc.sky_beyond + 40) << "the Moon is brighter than the sky";
}

// Astronomical night at the first view: the sky far from the Milky Way is dark, the ground runs on
// into the black below the horizon down to the bottom of the view without an edge, and the space
// view around the Sun has a dark background. The dome master is kept for a look.
TEST_F(SkyAsSeenRun, TheNightSkyAndSpaceAreDarkAndTheGroundReachesTheBottom) {
    struct {
        bool drawn = false, first = false, space = false, dome = false;
        std::vector<double> rows;  // row levels from the top of the first view
        double sky = 0, bottom = 0;
        std::vector<double> space_corners;
    } seen;
    const int result = run_kovalu_driven([&seen, stale = drawn_date()] {
        seen.drawn = first_frame_drawn(stale);
        if (seen.drawn) {
            run_set("TEST_QUIET");
            run_set("TEST_CRESCENT");
            run_set("TEST_FIRST_VIEW");
            settle();
            picture p;
            seen.first = capture("night_first_view.png", p);
            if (seen.first) {
                for (int y = 0; y < p.height(); ++y) seen.rows.push_back(row_level(p, y));
                // The upper half of the view, where the first view shows the sky of Sculptor and
                // Fornax, far from the Milky Way.
                std::vector<double> sky(seen.rows.begin(), seen.rows.begin() + p.height() / 2);
                seen.sky = median(sky);
                seen.bottom = seen.rows.back();
            }
            run_set("TEST_DOME");
            settle();
            seen.dome = capture("night_dome_master.png", p);
            exec_mode_option(MODE_DISPMODE, MODE_DISPLAY_NORMAL);
            run_set("TEST_SPACE");
            settle();
            seen.space = capture("space_view.png", p);
            if (seen.space)
                for (const auto& [x, y] :
                     {std::pair{20, 20}, std::pair{p.width() - 21, 20}, std::pair{20, p.height() - 21},
                      std::pair{p.width() - 21, p.height() - 21}}) {
                    std::vector<double> v;
                    for (int j = -15; j <= 15; ++j)
                        for (int i = -15; i <= 15; ++i) v.push_back(p.level(x + i, y + j));
                    seen.space_corners.push_back(median(v));
                }
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.drawn);
    ASSERT_TRUE(seen.first);
    EXPECT_LE(seen.sky, 10) << "the night sky is dark";
    // From the middle of the view down: no step between two rows, the skyline's ground included,
    // and the lowest row is ground as dark as the ground above it.
    const size_t middle = seen.rows.size() / 2;
    for (size_t y = middle; y + 1 < seen.rows.size(); ++y)
        EXPECT_LE(std::abs(seen.rows[y + 1] - seen.rows[y]), 3)
            << "an edge between rows " << y << " and " << y + 1;
    EXPECT_LE(seen.bottom, 4) << "the ground reaches the bottom of the view";
    EXPECT_TRUE(seen.dome);
    ASSERT_TRUE(seen.space);
    for (const double corner : seen.space_corners) EXPECT_LE(corner, 10) << "the space background is dark";
}

// Real time only moves the clock: after the view target was chosen twice, the view zoomed with the
// wheel and the time stepped with F7 and F8 (as a user did when the view turned to the nadir),
// several seconds of real time leave the view facing where it faced.
TEST_F(SkyAsSeenRun, RealTimeKeepsTheViewDirection) {
    struct {
        bool drawn = false, realtime = false;
        vector3<double> before, after, landed, landed_later;
        float altitude_before = 0, altitude_after = 0, altitude_landed = 0;
        int view_target = -1, saturn = -2;
        double date_before = 0, date_after = 0;
    } seen;
    const auto view_now = [] {
        const std::lock_guard lock(scene_lock());
        return scene_view_context(current_display_mode()).camera.view_dir;
    };
    const int result = run_kovalu_driven([&seen, &view_now, stale = drawn_date()] {
        seen.drawn = first_frame_drawn(stale);
        if (seen.drawn) {
            const auto menu = [](int id) {
                post_to_main_window(message_kind::command, id);
                settle();
            };
            const auto key = [](int vk) {
                post_to_main_window(message_kind::key_down, vk);
                post_to_main_window(message_kind::key_up, vk);
                settle();
            };
            menu(13100);  // View target > Moon
            menu(13006);  // View target > Saturn
            for (int n = 0; n < 2; ++n) {
                message wheel;
                wheel.window = main_window;
                wheel.kind = message_kind::mouse_wheel;
                wheel.wparam = wheel_wparam(1, 0);
                wheel.x = 500;
                wheel.y = 300;
                post_message(wheel);
                settle();
            }
            // The zoom lever coasts to rest.
            wait_for(
                [] {
                    const float before = view_angle_now();
                    next_frame();
                    return view_angle_now() == before;
                },
                60s);
            key(vk_f1 + 6);  // F7
            key(vk_f1 + 7);  // F8
            seen.saturn = find_object_index("PLNT_SATURN");
            seen.view_target = get_mode(VIEW_TARGET);
            seen.before = view_now();
            seen.altitude_before = planetarium_latitude_now();
            seen.date_before = drawn_date();
            menu(17024);  // Time > Real time
            seen.realtime = is_realtime_on();
            // Real time for several seconds: the clock is set every tenth of a second meanwhile.
            const auto until = std::chrono::steady_clock::now() + 5s;
            while (std::chrono::steady_clock::now() < until) next_frame();
            seen.after = view_now();
            seen.altitude_after = planetarium_latitude_now();
            seen.date_after = drawn_date();
            // F2 lands again and faces the first view's direction, and real time keeps it there.
            key(vk_f1 + 1);
            seen.landed = view_now();
            seen.altitude_landed = planetarium_latitude_now();
            const auto later = std::chrono::steady_clock::now() + 3s;
            while (std::chrono::steady_clock::now() < later) next_frame();
            seen.landed_later = view_now();
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.drawn);
    EXPECT_TRUE(seen.realtime);
    EXPECT_EQ(seen.view_target, seen.saturn) << "the view follows Saturn when real time starts";
    const auto angle = [](const vector3<double>& a, const vector3<double>& b) {
        return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0, 1.0)) / DEG;
    };
    EXPECT_LT(angle(seen.before, seen.after), 0.5)
        << "altitude " << seen.altitude_before << " then " << seen.altitude_after;
    EXPECT_GT(seen.date_after, seen.date_before) << "the clock runs";
    EXPECT_NEAR(seen.altitude_landed, 18, 0.01) << "F2 faces the first view's altitude";
    EXPECT_LT(angle(seen.landed, seen.landed_later), 0.5) << "and real time keeps the view there";
}

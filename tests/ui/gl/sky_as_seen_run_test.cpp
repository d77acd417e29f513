// Kovalu on a copy of the default data set, looked at as a user looks at it: driven by command sets
// appended to the default program's command file and by the menu bar's commands and keys, each view
// read back from the drawn frame (the capture command). Tokyo, 2026-12-13 18:40 local time, the Moon
// a waxing crescent low in the south-west with the Sun 26 degrees below the horizon.
//
// The data set that tools/make_default_data.py builds into data/ (scripts/run builds it on first
// use) brings the Moon, the stars and the Milky Way; without it the checks that need the Moon are
// skipped and the others run on what the repository holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "core/body_positions.h"
#include "core/constants.h"
#include "display/scene_rendering.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "gfx/image.h"
#include "gfx/kvl_draw_struct.h"
#include "gfx/png_file.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "platform/mouse_input.h"
#include "scene/object_table.h"
#include "scene/planetarium_objects.h"
#include "scene/view_target_change.h"
#include "formats/switch_ids.h"
#include "scene/navigation.h"
#include "script/capture.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"
#include "script/switches.h"
#include "solar/satellites.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"

namespace {

using namespace std::chrono_literals;

constexpr double DEG = M_PI / 180;

// Appended to the default program's command file of the copy: the user's date, and the guides,
// names and captions off so that what is measured is the sky itself.
constexpr const char* COMMAND_SETS = R"(
DefCommandSet[TEST_QUIET]
	SwitchOff(STAR_NAME, CONSTELLATION_LINE, CONSTELLATION_NAME, GRID_HORIZONTAL_DISP, DATE_DISP, SUN_NAME, PLANET_NAME, SATELLITE_NAME, SUBTITLES_DISP, INFO_WINDOW_DISP, NEARBY_GALAXY_NAME, OUR_GALAXY_NAME)

DefCommandSet[TEST_CRESCENT]
	SetDateTime(2026/12/13 18:40:0.0 9)

DefCommandSet[TEST_GIBBOUS]
	SetDateTime(2026/12/21 19:00:0.0 9)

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
        data_built = std::filesystem::exists("default_data.stamp") && std::filesystem::exists("satellites.dat");
        std::ofstream(std::filesystem::path("program") / "universe.kvd", std::ios::app) << COMMAND_SETS;
    }
    bool data_built = false;
};

void run_set(const char* name) {
    exec_string_command(COMMAND_EXEC_COMMAND_SET, name);
}

// Waits for the next frame: the capture asked here is taken by it, after every message posted
// before.
bool next_frame() {
    exec_command_no_param(COMMAND_CAPTURE_SCREEN);
    invalidate_window(main_window);
    return wait_for([] { return !capture_pending(); }, 120s);
}

// Lets the frames catch up with what was asked: a frame, the end of a view turn it may have started,
// and two frames after that.
bool settle() {
    return next_frame() && wait_for([] { return !view_turn_running(); }, 120s) && next_frame() && next_frame();
}

// The picture with y counted from the top; the captured rows are kept bottom row first.
struct picture {
    image im;
    int width() const { return im.width; }
    int height() const { return im.height; }
    const unsigned char* at(int x, int y) const {
        x = std::clamp(x, 0, im.width - 1);
        y = std::clamp(y, 0, im.height - 1);
        return im.data + (size_t(im.height - 1 - y) * size_t(im.width) + size_t(x)) * size_t(im.channels);
    }
    double level(int x, int y) const {
        const unsigned char* p = at(x, y);
        return (p[0] + p[1] + p[2]) / 3.0;
    }
    int brightest(int x, int y) const {
        const unsigned char* p = at(x, y);
        return std::max({p[0], p[1], p[2]});
    }
};

// False while the file is still being written.
bool read_picture(image& im) {
    try {
        return load_png(im, "capture.png");
    } catch (const img_err&) {
        return false;
    }
}

// The next frame drawn, kept as `name` and copied into KVL_KEEP_CAPTURES when that is set. The file
// is written after the frame has taken the capture: it is complete once it reads.
bool capture(const std::string& name, picture& out) {
    std::filesystem::remove("capture.png");
    if (!next_frame() || !wait_for([&out] { return read_picture(out.im); }, 120s)) return false;
    std::filesystem::rename("capture.png", name);
    if (const char* keep = std::getenv("KVL_KEEP_CAPTURES"))
        std::filesystem::copy_file(name, std::string(keep) + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    return out.im.channels >= 3;
}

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

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The mean level of a row band across the picture's middle third, by the median of each row, so that
// single stars and lights do not count.
double row_level(const picture& p, int y) {
    std::vector<double> v;
    for (int x = p.width() / 3; x < 2 * p.width() / 3; ++x) v.push_back(p.level(x, y));
    return median(v);
}

// Where the last drawn frame puts a direction of the scene: pixels from the picture's centre,
// right and up, with the view angle taken vertically over `height` pixels.
struct seen_direction {
    double x = 0, y = 0;
    bool in_front = false;
};

seen_direction project(const kvl_draw_struct& view, const vector3<double>& d, int height) {
    const camera_state& c = view.camera;
    const vector3<double> u = d.normalized();
    const double z = dot(u, c.view_dir);
    const double f = height / 2.0 / std::tan(view.view_angle / 2 * DEG);
    if (!(z > 0)) return {};
    return {f * dot(u, c.right) / z, f * dot(u, c.up) / z, true};
}

struct moon_view {
    seen_direction centre;
    double radius_px = 0;
    double sun_x = 0, sun_y = 0;  // the Sun's direction on the picture from the Moon, unit
    double lit_fraction = 0;      // (1 + cos phase angle) / 2
    bool valid = false;
};

moon_view moon_in_view(int height) {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& view = scene_view_context(current_display_mode());
    moon_view m;
    const int moon = planetarium_moon_index();
    if (!satellites.contains(moon)) return m;
    const vector3<double> to_moon = satellites[moon].current_position - view.camera.position;
    const vector3<double> to_sun = sun_position - view.camera.position;
    m.centre = project(view, to_moon, height);
    const double f = height / 2.0 / std::tan(view.view_angle / 2 * DEG);
    m.radius_px = f * 1737.4 * KM_IN_PC_EXACT / to_moon.norm();
    const vector3<double> u = to_moon.normalized(), s = to_sun.normalized();
    const vector3<double> along = s - u * dot(s, u);
    const double sx = dot(along, view.camera.right), sy = dot(along, view.camera.up), n = std::hypot(sx, sy);
    m.sun_x = sx / n;
    m.sun_y = sy / n;
    // Phase angle at the Moon between the Sun and the eye.
    const vector3<double> moon_to_sun = (sun_position - satellites[moon].current_position).normalized();
    m.lit_fraction = (1 + dot(moon_to_sun, -u)) / 2;
    m.valid = m.centre.in_front && n > 0;
    return m;
}

struct lit_disc {
    int lit = 0;
    double offset_x = 0, offset_y = 0;  // the lit pixels' centroid from the disc's centre, pixels
    double dark_side = 0, sky_beyond = 0, brightest = 0;
    // Where the light begins on the disc's diameter through the Sun's direction, in radii from the
    // centre towards the Sun; 1 - 2 x the lit fraction for a sphere.
    double terminator = 0;
};

lit_disc measure_disc(const picture& p, const moon_view& m) {
    lit_disc d;
    const double cx = p.width() / 2.0 + m.centre.x, cy = p.height() / 2.0 - m.centre.y, r = m.radius_px;
    double sx = 0, sy = 0;
    for (int y = int(cy - r) - 2; y <= int(cy + r) + 2; ++y)
        for (int x = int(cx - r) - 2; x <= int(cx + r) + 2; ++x) {
            const double dx = x + 0.5 - cx, dy = cy - (y + 0.5);
            // A limb thinner than a pixel lights the pixels it crosses.
            if (std::hypot(dx, dy) < r + 1.5) d.brightest = std::max(d.brightest, double(p.brightest(x, y)));
            if (dx * dx + dy * dy > r * r) continue;
            if (p.level(x, y) < 80) continue;
            ++d.lit;
            sx += dx;
            sy += dy;
        }
    if (d.lit > 0) {
        d.offset_x = sx / d.lit;
        d.offset_y = sy / d.lit;
    }
    // Near the limb away from the Sun, and beyond that limb.
    const auto sample = [&](double k) {
        return p.level(int(cx - m.sun_x * k * r), int(cy + m.sun_y * k * r));
    };
    d.dark_side = sample(0.85);
    d.sky_beyond = sample(1.6);
    // From the limb away from the Sun, the first point a fifth of the way from the dark side's level
    // up to the brightest (the light fades towards the terminator, as the Sun sets on the surface).
    const double threshold = d.dark_side + (d.brightest - d.dark_side) / 5;
    d.terminator = 1;
    for (double t = -0.95; t <= 0.95; t += 0.01)
        if (sample(-t) >= threshold) {
            d.terminator = t;
            break;
        }
    return d;
}

}  // namespace

// The bright limb faces the Sun at a crescent and at a gibbous Moon, the lit share of the disc
// follows the phase and the dark side is not darker than the sky beside it; at the first view's field
// of view the small Moon is still brighter than the sky around it.
TEST_F(SkyAsSeenRun, TheMoonIsLitFromTheSunsSideAndBrighterThanTheSky) {
    if (!data_built) GTEST_SKIP() << "the default data set is not built (scripts/run builds it)";
    struct phase_seen {
        bool captured = false;
        moon_view moon;
        lit_disc disc;
    };
    struct {
        bool drawn = false;
        phase_seen crescent, gibbous, wide;
    } seen;
    std::thread user([&seen, stale = drawn_date()] {
        seen.drawn = first_frame_drawn(stale);
        if (seen.drawn) {
            run_set("TEST_QUIET");
            const auto look = [](const char* date, bool close, const char* name, phase_seen& out) {
                run_set(date);
                run_set("TEST_FIRST_VIEW");
                settle();
                run_set("TEST_MOON");
                if (close) run_set("TEST_MOON_CLOSE");
                settle();
                picture p;
                out.captured = capture(name, p);
                out.moon = moon_in_view(p.height());
                if (out.captured && out.moon.valid) out.disc = measure_disc(p, out.moon);
            };
            look("TEST_CRESCENT", true, "moon_crescent.png", seen.crescent);
            look("TEST_GIBBOUS", true, "moon_gibbous.png", seen.gibbous);
            look("TEST_CRESCENT", false, "moon_first_view.png", seen.wide);
        }
        if (main_window.load()) post_to_main_window(message_kind::close, 0);
    });
    const char* arguments[] = {"kovalu", "-irun.ini"};
    const int result = run_kovalu(2, arguments);
    user.join();
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.drawn);
    for (const auto& [name, s] : {std::pair<const char*, const phase_seen&>{"crescent", seen.crescent},
                                  {"gibbous", seen.gibbous}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(s.captured);
        ASSERT_TRUE(s.moon.valid);
        const lit_disc& d = s.disc;
        ASSERT_GT(s.moon.radius_px, 40) << "the Moon fills part of the close view";
        ASSERT_GT(d.lit, 20);
        // The bright limb lies on the Sun's side of the disc.
        const double offset = std::hypot(d.offset_x, d.offset_y);
        const double cosine = (d.offset_x * s.moon.sun_x + d.offset_y * s.moon.sun_y) / offset;
        EXPECT_GT(cosine, 0.9) << "lit centroid " << d.offset_x << ", " << d.offset_y << " px; Sun towards "
                               << s.moon.sun_x << ", " << s.moon.sun_y;
        // The lit part of the disc follows the phase angle.
        EXPECT_NEAR(d.terminator, 1 - 2 * s.moon.lit_fraction, 0.3) << "lit fraction " << s.moon.lit_fraction;
        EXPECT_GE(d.dark_side + 2, d.sky_beyond) << "the dark side is not darker than the sky";
    }
    EXPECT_LT(seen.crescent.moon.lit_fraction, 0.3);
    EXPECT_GT(seen.gibbous.moon.lit_fraction, 0.6);
    ASSERT_TRUE(seen.wide.captured);
    ASSERT_TRUE(seen.wide.moon.valid);
    EXPECT_LT(seen.wide.moon.radius_px, 10) << "the first view's field of view shows the Moon small";
    EXPECT_GT(seen.wide.disc.brightest, 60) << "the crescent shows";
    EXPECT_GT(seen.wide.disc.brightest, seen.wide.disc.sky_beyond + 40) << "the Moon is brighter than the sky";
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
    std::thread user([&seen, stale = drawn_date()] {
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
                for (const auto& [x, y] : {std::pair{20, 20}, std::pair{p.width() - 21, 20},
                                           std::pair{20, p.height() - 21},
                                           std::pair{p.width() - 21, p.height() - 21}}) {
                    std::vector<double> v;
                    for (int j = -15; j <= 15; ++j)
                        for (int i = -15; i <= 15; ++i) v.push_back(p.level(x + i, y + j));
                    seen.space_corners.push_back(median(v));
                }
        }
        if (main_window.load()) post_to_main_window(message_kind::close, 0);
    });
    const char* arguments[] = {"kovalu", "-irun.ini"};
    const int result = run_kovalu(2, arguments);
    user.join();
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.drawn);
    ASSERT_TRUE(seen.first);
    EXPECT_LE(seen.sky, 10) << "the night sky is dark";
    // From the middle of the view down: no step between two rows, the skyline's ground included,
    // and the lowest row is ground as dark as the ground above it.
    const size_t middle = seen.rows.size() / 2;
    for (size_t y = middle; y + 1 < seen.rows.size(); ++y)
        EXPECT_LE(std::abs(seen.rows[y + 1] - seen.rows[y]), 3) << "an edge between rows " << y << " and " << y + 1;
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
    std::thread user([&seen, &view_now, stale = drawn_date()] {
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
            wait_for([] {
                const float before = view_angle_now();
                next_frame();
                return view_angle_now() == before;
            }, 60s);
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
        if (main_window.load()) post_to_main_window(message_kind::close, 0);
    });
    const char* arguments[] = {"kovalu", "-irun.ini"};
    const int result = run_kovalu(2, arguments);
    user.join();
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.drawn);
    EXPECT_TRUE(seen.realtime);
    EXPECT_EQ(seen.view_target, seen.saturn) << "the view follows Saturn when real time starts";
    const auto angle = [](const vector3<double>& a, const vector3<double>& b) {
        return std::acos(std::clamp(dot(a.normalized(), b.normalized()), -1.0, 1.0)) / DEG;
    };
    EXPECT_LT(angle(seen.before, seen.after), 0.5) << "altitude " << seen.altitude_before << " then " << seen.altitude_after;
    EXPECT_GT(seen.date_after, seen.date_before) << "the clock runs";
    EXPECT_NEAR(seen.altitude_landed, 18, 0.01) << "F2 faces the first view's altitude";
    EXPECT_LT(angle(seen.landed, seen.landed_later), 0.5) << "and real time keeps the view there";
}

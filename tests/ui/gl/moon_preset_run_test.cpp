// Kovalu on a copy of the default data set, F10 pressed through the X server on eight days of the
// lunation that starts with the new moon of 2026-12-09, each frame read back: the near side is lit
// as much as any view of it can be (ERFA's Moon and Sun), neither pole lies near the middle of the
// disc, and at full moon the disc shows its maria and highlands and its names and caption stand out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "core/body_rotation_table.h"
#include "core/satellite_records.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "gfx/kvl_draw_struct.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/erfa_horizon.h"
#include "support/frame_picture.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

constexpr double DEG = M_PI / 180;

// 12:52 Tokyo time on each day, three hours after the new moon to a day before the next; the full
// Moon on the 24th.
struct moon_day {
    const char* date_set;
    double jd_ut;
    const char* name;
};
constexpr moon_day DAYS[] = {
    {"TEST_DEC_09", 2461383.6611111, "new"},   {"TEST_DEC_12", 2461386.6611111, "dec12"},
    {"TEST_DEC_16", 2461390.6611111, "dec16"}, {"TEST_DEC_20", 2461394.6611111, "dec20"},
    {"TEST_DEC_24", 2461398.6611111, "full"},  {"TEST_DEC_27", 2461401.6611111, "dec27"},
    {"TEST_DEC_31", 2461405.6611111, "dec31"}, {"TEST_JAN_04", 2461409.6611111, "jan04"},
};

constexpr const char* TEST_SETS = R"(
DefCommandSet[TEST_DEC_09]
	SetDateTime(2026/12/09 12:52:0.0 9)
DefCommandSet[TEST_DEC_12]
	SetDateTime(2026/12/12 12:52:0.0 9)
DefCommandSet[TEST_DEC_16]
	SetDateTime(2026/12/16 12:52:0.0 9)
DefCommandSet[TEST_DEC_20]
	SetDateTime(2026/12/20 12:52:0.0 9)
DefCommandSet[TEST_DEC_24]
	SetDateTime(2026/12/24 12:52:0.0 9)
DefCommandSet[TEST_DEC_27]
	SetDateTime(2026/12/27 12:52:0.0 9)
DefCommandSet[TEST_DEC_31]
	SetDateTime(2026/12/31 12:52:0.0 9)
DefCommandSet[TEST_JAN_04]
	SetDateTime(2027/01/04 12:52:0.0 9)
DefCommandSet[TEST_PLACES_OFF]
	SetAllPlaces("ObjectKey: SAT_E_MOON", "Display: False")
DefCommandSet[TEST_PLACES_ON]
	SetAllPlaces("ObjectKey: SAT_E_MOON", "Display: True")
DefCommandSet[TEST_SUBTITLES_OFF]
	SwitchOff(SUBTITLES_DISP)
DefCommandSet[TEST_SUBTITLES_ON]
	SwitchOn(SUBTITLES_DISP)
)";

class MoonPresetRun : public program_sets_run {
  protected:
    MoonPresetRun() : program_sets_run("kvl_moon_preset_run", TEST_SETS) {}
};

double angle_between(const vector3<double>& a, const vector3<double>& b) {
    return std::atan2(cross(a, b).norm(), dot(a, b));
}

// The largest lit share of the disc that a view within 60 degrees of the Earth's direction gives,
// from ERFA's Moon and Sun.
double best_near_side_lit_fraction(double jd_ut) {
    vector3<double> moon, sun;
    erfa_moon_and_sun(jd_ut, moon, sun);
    const double phase = std::max(0.0, angle_between(-moon, sun - moon) - 60 * DEG);
    return (1 + std::cos(phase)) / 2;
}

// How far from the disc's centre the pole turned toward the eye is drawn, in radii.
double pole_off_centre() {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    const int moon = moon_satellite_index();
    if (!satellites.contains(moon)) return 0;
    const vector3<double> pole = get_rotation_matrix(satellites[moon].rotation, true).row(2);
    const vector3<double> to_eye = (draw.camera.position - draw.target_position).normalized();
    return std::sqrt(std::max(0.0, 1 - dot(pole, to_eye) * dot(pole, to_eye)));
}

struct disc_pixels {
    double lit_share = 0;                     // of the disc, brighter than its dark side
    double white_share = 0;                   // of the disc, at level 245 and above
    double dark_tenth = 0, bright_tenth = 0;  // the levels a tenth of the disc lies below, and above
    double toward_sun = 0;  // the lit pixels' mean offset from the centre along the Sun's direction, radii
};

// The disc of the target as drawn: lit pixels are brighter than the part of the disc more than 0.3
// radii beyond the terminator (its brightest twentieth left out for the texture's strays).
disc_pixels measure(const picture& p, const target_in_view& at) {
    disc_pixels d;
    const double r = at.radius - 2;
    const double terminator = 1 - 2 * at.lit_fraction;  // radii toward the Sun
    std::vector<double> disc, dark;
    for (int y = int(at.y - r); y <= int(at.y + r); ++y)
        for (int x = int(at.x - r); x <= int(at.x + r); ++x) {
            const double dx = x + 0.5 - at.x, dy = at.y - (y + 0.5);
            if (dx * dx + dy * dy > r * r) continue;
            disc.push_back(p.level(x, y));
            if ((dx * at.sun_x + dy * at.sun_y) / r < terminator - 0.3) dark.push_back(p.level(x, y));
        }
    if (disc.empty()) return d;
    std::sort(dark.begin(), dark.end());
    const double threshold = dark.size() > 20 ? dark[dark.size() * 19 / 20] + 8 : 40;
    const auto share = [&](double from) {
        return double(std::count_if(disc.begin(), disc.end(), [from](double v) { return v >= from; })) /
               double(disc.size());
    };
    d.lit_share = share(threshold);
    double along = 0;
    int lit = 0;
    for (int y = int(at.y - r); y <= int(at.y + r); ++y)
        for (int x = int(at.x - r); x <= int(at.x + r); ++x) {
            const double dx = x + 0.5 - at.x, dy = at.y - (y + 0.5);
            if (dx * dx + dy * dy > r * r || p.level(x, y) < threshold) continue;
            along += (dx * at.sun_x + dy * at.sun_y) / r;
            ++lit;
        }
    d.toward_sun = lit ? along / lit : 0;
    d.white_share = share(245);
    std::sort(disc.begin(), disc.end());
    d.dark_tenth = disc[disc.size() / 10];
    d.bright_tenth = disc[disc.size() * 9 / 10];
    return d;
}

// The pixels where two frames differ by more than 48 levels inside the disc, and their mean
// difference.
struct contrast {
    int pixels = 0;
    double mean = 0;
};

contrast inside_disc(const picture& a, const picture& b, const target_in_view& at) {
    contrast c;
    const double r = at.radius - 2;
    for (int y = int(at.y - r); y <= int(at.y + r); ++y)
        for (int x = int(at.x - r); x <= int(at.x + r); ++x) {
            if (std::hypot(x + 0.5 - at.x, at.y - (y + 0.5)) > r) continue;
            const double difference = std::abs(a.level(x, y) - b.level(x, y));
            if (difference <= 48) continue;
            ++c.pixels;
            c.mean += difference;
        }
    if (c.pixels) c.mean /= c.pixels;
    return c;
}

picture frame_then(const std::string& name, const char* set) {
    picture p;
    capture(name, p);
    run_set_settled(set);
    return p;
}

struct day_seen {
    bool pressed = false;
    target_in_view at;
    disc_pixels disc;
    double pole = 0;
    contrast names, caption;
};

// The frame as F10 leaves it, then without the names, then without the caption too; the disc is
// measured on the last.
day_seen look_at(const moon_day& day) {
    day_seen seen;
    run_set_settled(day.date_set);
    // From F10's own view the frame may not change at once: the key is followed by frames instead.
    const key_press p = press_function_key(10, false);
    seen.pressed = p.seen_down && p.seen_up && settle();
    seen.at = drawn_target();
    seen.pole = pole_off_centre();
    const std::string name = std::string("F10_") + day.name;
    const picture named = frame_then(name + ".png", "TEST_PLACES_OFF");
    const picture captioned = frame_then(name + "_unnamed.png", "TEST_SUBTITLES_OFF");
    const picture bare = frame_then(name + "_bare.png", "TEST_PLACES_ON");
    run_set_settled("TEST_SUBTITLES_ON");
    seen.disc = measure(bare, seen.at);
    seen.names = inside_disc(named, captioned, seen.at);
    seen.caption = inside_disc(captioned, bare, seen.at);
    return seen;
}

TEST_F(MoonPresetRun, F10ShowsTheNearSideLitAsMuchAsItCanBeOnEveryDayOfALunation) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    bool focused = false, finished = false;
    std::vector<day_seen> seen;
    const int result = run_kovalu_focused(focused, [&] {
        settle();
        for (const moon_day& day : DAYS) seen.push_back(look_at(day));
        finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(finished);
    for (size_t i = 0; i < seen.size(); ++i) {
        const day_seen& s = seen[i];
        const moon_day& day = DAYS[i];
        SCOPED_TRACE(day.name);
        ASSERT_TRUE(s.pressed);
        const double best = best_near_side_lit_fraction(day.jd_ut);
        EXPECT_GT(s.at.lit_fraction, best - 0.05) << "the view is turned less toward the Sun than it may";
        // The law darkens a crescent toward its terminator, where the earthshine is brighter.
        EXPECT_GT(s.disc.lit_share, best > 0.97 ? 0.9 : 0.2 * best) << "best " << best;
        if (best < 0.8) {
            EXPECT_GT(s.disc.toward_sun, 0.2) << "the lit part is not on the Sun's side";
        }
        EXPECT_GT(s.pole, 0.75) << "a pole lies near the middle of the disc";
        EXPECT_GT(s.names.pixels, 600) << "the names do not stand out from the disc";
    }
    const day_seen& full = seen[4];
    EXPECT_LT(full.disc.white_share, 0.05) << "the full Moon is blown out";
    EXPECT_GT(full.disc.bright_tenth - full.disc.dark_tenth, 50) << "no maria and highlands";
    EXPECT_GT(full.names.mean, 80) << "the names are hard to read on the full Moon";
    EXPECT_GT(full.caption.pixels, 150) << "the caption is lost on the full Moon";
}

}  // namespace

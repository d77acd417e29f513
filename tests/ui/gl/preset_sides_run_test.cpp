// Kovalu on a copy of the default data set, its view presets pressed through the X server and the
// planet tour run from the program, each read back from the frames drawn: every preset frames its
// subject lit, from the side its caption speaks of, whatever the view before it; the Moon shows its
// named near side on a date near new moon and near first quarter, with no name past its limb, and
// F10's captions go with its view; F3 and F4 show the orbits open after F10; and the tour frames each
// planet it names, lit, in turn, at two dates half a year apart.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "script/exec_calls.h"
#include "script/object_table.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/moon_disc.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

// With the Moon's phases, TEST_FIRST_QUARTER among them.
constexpr const char* TEST_SETS = R"(
DefCommandSet[TEST_NEW_MOON]
	SetDateTime(2026/12/09 12:00:0.0 0)
DefCommandSet[TEST_JUNE]
	SetDateTime(2027/06/20 10:00:0.0 0)
DefCommandSet[TEST_PLACES_OFF]
	SetAllPlaces("ObjectKey: SAT_E_MOON", "Display: False")
DefCommandSet[TEST_PLACES_ON]
	SetAllPlaces("ObjectKey: SAT_E_MOON", "Display: True")
DefCommandSet[TEST_ORBITS_OFF]
	SwitchOff(PLANET_ORBIT)
DefCommandSet[TEST_ORBITS_ON]
	SwitchOn(PLANET_ORBIT)
DefCommandSet[TEST_SUBTITLES_OFF]
	SwitchOff(SUBTITLES_DISP)
DefCommandSet[TEST_SUBTITLES_ON]
	SwitchOn(SUBTITLES_DISP)
DefCommandSet[TEST_10_AU]
	SetScale(10AU)
)";

class PresetSidesRun : public program_sets_run {
  protected:
    PresetSidesRun() : program_sets_run("kvl_preset_sides_run", moon_phase_sets() + TEST_SETS) {}
};

bool differs(const picture& a, const picture& b, int x, int y) {
    const unsigned char *p = a.at(x, y), *q = b.at(x, y);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 48;
}

// The pixels that differ between two frames, those beyond `outside` pixels from (cx, cy) apart, and
// the box around all of them.
struct difference {
    int pixels = 0, beyond = 0;
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    double height_share() const { return right < left ? 0 : double(bottom - top + 1) / (right - left + 1); }
};

difference compare(const picture& a, const picture& b, double cx = 0, double cy = 0, double outside = 1e9) {
    difference d;
    if (a.width() != b.width() || a.height() != b.height() || a.width() == 0) return {-1};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!differs(a, b, x, y)) continue;
            ++d.pixels;
            if (std::hypot(x - cx, y - cy) > outside) ++d.beyond;
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            d.top = std::min(d.top, y);
            d.bottom = std::max(d.bottom, y);
        }
    return d;
}

picture frame_with(const std::string& name, const char* after) {
    picture p;
    capture(name, p);
    if (after) run_set_settled(after);
    return p;
}

// The subject of a view as drawn: where its target is and how bright the frame is over its disc.
struct subject {
    std::string key;
    target_in_view at;
    int expected = -2;
    double brightest = 0;  // the brightest level within the disc (at least 3 pixels round)
    double lit_share = 0;  // of the disc's pixels above level 90
    bool framed() const {
        return at.target == expected && at.in_front && at.off_centre < 0.1 * at.half_width &&
               at.radius < at.half_height;
    }
};

subject measure(const std::string& key, const std::string& file) {
    subject s{key, drawn_target(), find_object_index(key)};
    picture p;
    if (!capture(file, p)) return s;
    const int r = std::max(3, int(s.at.radius));
    int inside = 0, lit = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            if (dx * dx + dy * dy > r * r) continue;
            const double level = p.level(int(s.at.x) + dx, int(s.at.y) + dy);
            s.brightest = std::max(s.brightest, level);
            ++inside;
            if (level > 90) ++lit;
        }
    s.lit_share = inside ? double(lit) / inside : 0;
    return s;
}

struct moon_seen {
    subject moon;
    int names = 0, names_off_disc = -1;
    int captions = 0, captions_at_10_au = -1;
};

// F10 at the date of `date_set`: the names as the difference the places make, those off the disc
// (two pixels of slack for the disc's edge), and the captions before and after Scale > 10 AU.
moon_seen check_moon(const char* date_set, const std::string& tag) {
    moon_seen seen;
    run_set_settled(date_set);
    press_settled(10);
    seen.moon = measure("SAT_E_MOON", "F10_" + tag + ".png");
    const picture named = frame_with("F10_named_" + tag + ".png", "TEST_PLACES_OFF");
    const picture bare = frame_with("F10_unnamed_" + tag + ".png", "TEST_PLACES_ON");
    const difference names = compare(named, bare, seen.moon.at.x, seen.moon.at.y, seen.moon.at.radius + 2);
    seen.names = names.pixels;
    seen.names_off_disc = names.beyond;
    const picture captioned = frame_with("F10_captions_" + tag + ".png", "TEST_SUBTITLES_OFF");
    const picture uncaptioned = frame_with("F10_no_captions_" + tag + ".png", "TEST_SUBTITLES_ON");
    seen.captions = compare(captioned, uncaptioned).pixels;
    run_set_settled("TEST_10_AU");
    const picture far = frame_with("F10_10AU_" + tag + ".png", "TEST_SUBTITLES_OFF");
    const picture far_bare = frame_with("F10_10AU_no_captions_" + tag + ".png", "TEST_SUBTITLES_ON");
    seen.captions_at_10_au = compare(far, far_bare).pixels;
    return seen;
}

struct orbits_seen {
    subject sun;
    difference orbits;
};

orbits_seen check_orbits(int key) {
    orbits_seen seen;
    press_settled(key);
    const std::string name = "F" + std::to_string(key);
    seen.sun = measure("SUN", name + ".png");
    const picture with = frame_with(name + "_orbits.png", "TEST_ORBITS_OFF");
    const picture without = frame_with(name + "_no_orbits.png", "TEST_ORBITS_ON");
    seen.orbits = compare(with, without);
    return seen;
}

// The tour, watched frame by frame: each planet it names, as first seen framed at rest.
std::vector<subject> watch_tour(const std::string& tag) {
    const std::vector<std::string> planets = {"PLNT_EARTH", "PLNT_MARS", "PLNT_JUPITER", "PLNT_SATURN"};
    std::vector<subject> seen;
    exec_string_command(COMMAND_START_SEQUENCE, "SEQ_PLANET_TOUR");
    for (const std::string& key : planets) {
        const int index = find_object_index(key);
        target_in_view at;
        // Framed and no longer moving: the same place and size two frames running.
        const bool found = wait_for(
            [&] {
                next_frame();
                const target_in_view now = drawn_target();
                const bool still = now.target == index && std::abs(now.x - at.x) < 1 &&
                                   std::abs(now.y - at.y) < 1 && std::abs(now.radius - at.radius) < 0.5;
                at = now;
                return still && now.off_centre < 0.1 * now.half_width;
            },
            60s);
        seen.push_back(found ? measure(key, "tour_" + tag + "_" + key + ".png") : subject{key, at, index});
    }
    return seen;
}

struct run_seen {
    bool focused = false, finished = false;
    moon_seen new_moon, first_quarter;
    orbits_seen f3, f4;
    subject f5, f6, f9, f11;
    std::vector<subject> tour_december, tour_june;
};

void drive(run_seen& seen) {
    seen.new_moon = check_moon("TEST_NEW_MOON", "new_moon");
    // After the Moon, whose view looks along the ecliptic.
    seen.f3 = check_orbits(3);
    seen.first_quarter = check_moon("TEST_FIRST_QUARTER", "first_quarter");
    seen.f4 = check_orbits(4);
    press_settled(5);
    seen.f5 = measure("PLNT_EARTH", "F5.png");
    press_settled(6);
    seen.f6 = measure("PLNT_SATURN", "F6.png");
    press_settled(9);
    seen.f9 = measure("SUN", "F9.png");
    press_settled(11);
    seen.f11 = measure("SGR_A_STAR", "F11.png");
    run_set_settled("TEST_FIRST_QUARTER");
    seen.tour_december = watch_tour("december");
    run_set_settled("TEST_JUNE");
    seen.tour_june = watch_tour("june");
}

void expect_framed_and_lit(const subject& s, const std::string& what) {
    EXPECT_TRUE(s.framed()) << what << ": " << s.key << " is not framed (target " << s.at.target << ", "
                            << s.at.off_centre << " px off centre, radius " << s.at.radius << " px)";
    EXPECT_GT(s.at.lit_fraction, 0.6) << what << ": " << s.key << " is seen from its night side";
    EXPECT_GT(s.brightest, 100) << what << ": " << s.key << " is not drawn lit";
}

void expect_moon(const moon_seen& m, const std::string& date) {
    EXPECT_TRUE(m.moon.framed()) << date << ": the Moon is not framed";
    EXPECT_GT(m.moon.lit_share, 0.03) << date << ": too little of the Moon is lit";
    EXPECT_GT(m.names, 1000) << date << ": the near side's names are not drawn";
    EXPECT_EQ(m.names_off_disc, 0) << date << ": a name spills past the Moon's limb";
    EXPECT_GT(m.captions, 300) << date << ": F10's captions are not drawn";
    // A caption is hundreds of pixels; at 10 AU a pixel where a constellation line ends on its star
    // has been seen to change between two frames of the same view.
    EXPECT_LT(m.captions_at_10_au, 20) << date << ": F10's captions stay after its view is left";
}

void expect_open_orbits(const orbits_seen& o, const std::string& key) {
    EXPECT_TRUE(o.sun.framed()) << key << ": the Sun is not at the centre";
    EXPECT_GT(o.orbits.pixels, 500) << key << ": no orbits drawn";
    EXPECT_GT(o.orbits.height_share(), 0.4) << key << ": the orbits are seen edge-on";
}

TEST_F(PresetSidesRun, EveryPresetAndTheTourFrameTheirSubjectsLitFromTheSideTheyPromise) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    run_seen seen;
    const int result = run_kovalu_focused(seen.focused, [&seen] {
        settle();
        drive(seen);
        seen.finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(seen.finished);

    expect_moon(seen.new_moon, "new moon");
    expect_moon(seen.first_quarter, "first quarter");
    expect_open_orbits(seen.f3, "F3");
    expect_open_orbits(seen.f4, "F4");
    expect_framed_and_lit(seen.f5, "F5");
    expect_framed_and_lit(seen.f6, "F6");
    EXPECT_TRUE(seen.f9.framed()) << "F9 does not centre the Local Group on us";
    EXPECT_TRUE(seen.f11.framed()) << "F11 does not frame the black hole";
    for (const auto* tour : {&seen.tour_december, &seen.tour_june}) {
        const std::string when = tour == &seen.tour_december ? "tour in December" : "tour in June";
        ASSERT_EQ(tour->size(), 4u);
        for (const subject& planet : *tour) expect_framed_and_lit(planet, when);
    }
}

}  // namespace

// Kovalu on a copy of the default data set, its function keys pressed through the X server as a user
// does after the first minute, each effect read back from the frames drawn: F6 frames Saturn after a
// script has set another view target; F10's captions are drawn, its Moon label leaves with the Moon
// when the view goes out to 10 billion light years, and F3 leaves none of them behind;
// F11 draws the S stars' orbits; and two hour steps from 23:00 show 01:00 on the clock.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "app/main_window.h"
#include "display/scene_rendering.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/keycodes.h"
#include "scene/navigation.h"
#include "scene/render_camera_setup.h"
#include "script/exec_calls.h"
#include "script/object_table.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

// The clock in UT, so that the script's times are the ones shown.
constexpr const char* TEST_SETS = R"(
DefCommandSet[TEST_DATE]
	SetDateTime(2026/12/17 10:00:0.0 0)
DefCommandSet[TEST_LOOK_AT_JUPITER]
	SetViewTarget(PLNT_JUPITER)
DefCommandSet[TEST_SUBTITLES_OFF]
	SwitchOff(SUBTITLES_DISP)
DefCommandSet[TEST_SUBTITLES_ON]
	SwitchOn(SUBTITLES_DISP)
DefCommandSet[TEST_10_BILLION_LIGHT_YEARS]
	SetScale(3e9)
DefCommandSet[TEST_S_STAR_ORBITS_OFF]
	SwitchOff(STAR_ORBIT)
DefCommandSet[TEST_DATE_OFF]
	SwitchOff(DATE_DISP)
DefCommandSet[TEST_DATE_ON]
	SwitchOn(DATE_DISP)
DefCommandSet[TEST_23_00]
	SetTimeZoneDT(0)
	SetDateTime(2026/12/17 23:00:0.0 0)
DefCommandSet[TEST_01_00]
	SetDateTime(2026/12/18 1:00:0.0 0)
DefCommandSet[TEST_00_59]
	SetDateTime(2026/12/18 0:59:0.0 0)
)";

class PresetViewsRun : public program_sets_run {
  protected:
    PresetViewsRun() : program_sets_run("kvl_preset_views_run", TEST_SETS) {}
};

// A held key repeats, as it does in any window: a step key is tapped, not held while the test waits
// for Kovalu to see it, or a loaded machine lets the repeat take a second step.
bool tap(int number) {
    const frame_signature before = drawn_signature();
    xdotool("key F" + std::to_string(number));
    const bool drawn = wait_for([&before] { return drawn_signature() != before; }, 60s);
    settle();
    return drawn;
}

struct box {
    int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; empty while right < left
    bool empty() const { return right < left; }
};

bool differs(const picture& a, const picture& b, int x, int y) {
    const unsigned char *p = a.at(x, y), *q = b.at(x, y);
    return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 48;
}

// The pixels that differ between two frames of one size, counted inside `within` (all when empty),
// and the box around them.
struct difference {
    int pixels = 0;
    box around;
};

difference compare(const picture& a, const picture& b, box within = {}) {
    difference d;
    if (a.width() != b.width() || a.height() != b.height()) return {-1, {}};
    if (within.empty()) within = {0, 0, a.width() - 1, a.height() - 1};
    d.around = {a.width(), a.height(), -1, -1};
    for (int y = within.top; y <= within.bottom; ++y)
        for (int x = within.left; x <= within.right; ++x) {
            if (!differs(a, b, x, y)) continue;
            ++d.pixels;
            d.around = {std::min(d.around.left, x), std::min(d.around.top, y), std::max(d.around.right, x),
                        std::max(d.around.bottom, y)};
        }
    return d;
}

// The frame with a set run before it and another after it, so that the two frames differ only in
// what the pair switches.
picture frame_with(const std::string& name, const char* before, const char* after) {
    picture p;
    if (before) run_set_settled(before);
    capture(name, p);
    if (after) run_set_settled(after);
    return p;
}

struct run_seen {
    bool focused = false, finished = false;
    bool pressed[13] = {};
    target_in_view saturn;
    int saturn_index = -1;
    double saturn_brightest = 0;
    int f10_caption_pixels = 0, f10_far_label_pixels = -1, f3_caption_pixels = -1;
    int orbit_pixels = 0;
    int date_pixels = 0, minute_pixels = 0, clock_off_pixels = -1;
};

void check_presets(run_seen& seen) {
    run_set_settled("TEST_DATE");
    run_set_settled("TEST_LOOK_AT_JUPITER");
    seen.pressed[6] = press_settled(6);
    seen.saturn = drawn_target();
    seen.saturn_index = find_object_index("PLNT_SATURN");
    picture saturn;
    if (capture("F6.png", saturn))
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                seen.saturn_brightest = std::max(
                    seen.saturn_brightest, saturn.level(int(seen.saturn.x) + dx, int(seen.saturn.y) + dy));

    seen.pressed[10] = press_settled(10);
    const picture f10 = frame_with("F10.png", nullptr, "TEST_SUBTITLES_OFF");
    const picture f10_bare = frame_with("F10_no_subtitles.png", nullptr, "TEST_SUBTITLES_ON");
    seen.f10_caption_pixels = compare(f10, f10_bare).pixels;
    // Out at 10 billion light years the Moon is not drawn: its label must not be either. The caption
    // at the bottom stays with the preset, so only the upper three quarters count.
    run_set_settled("TEST_10_BILLION_LIGHT_YEARS");
    const picture far = frame_with("F10_far.png", nullptr, "TEST_SUBTITLES_OFF");
    const picture far_bare = frame_with("F10_far_no_subtitles.png", nullptr, "TEST_SUBTITLES_ON");
    if (far.width() > 0)
        seen.f10_far_label_pixels =
            compare(far, far_bare, {0, 0, far.width() - 1, far.height() * 3 / 4}).pixels;
    seen.pressed[3] = press_settled(3);
    const picture f3 = frame_with("F3.png", nullptr, "TEST_SUBTITLES_OFF");
    const picture f3_bare = frame_with("F3_no_subtitles.png", nullptr, "TEST_SUBTITLES_ON");
    seen.f3_caption_pixels = compare(f3, f3_bare).pixels;

    seen.pressed[11] = press_settled(11);
    const picture f11 = frame_with("F11.png", nullptr, "TEST_S_STAR_ORBITS_OFF");
    const picture f11_bare = frame_with("F11_no_orbits.png", nullptr, nullptr);
    seen.orbit_pixels = compare(f11, f11_bare).pixels;
}

// The clock's place is where the frame changes when the date is switched off; there, two hour steps
// from 23:00 must read as 01:00 does, and 00:59 must read otherwise.
void check_clock(run_seen& seen) {
    run_set_settled("TEST_23_00");
    seen.pressed[8] = tap(8) && tap(8);
    const picture stepped = frame_with("clock_stepped.png", nullptr, "TEST_01_00");
    const picture one = frame_with("clock_01_00.png", nullptr, "TEST_DATE_OFF");
    const picture no_date = frame_with("clock_off.png", nullptr, "TEST_DATE_ON");
    run_set_settled("TEST_00_59");
    const picture minute_before = frame_with("clock_00_59.png", nullptr, nullptr);
    const difference date = compare(one, no_date);
    seen.date_pixels = date.pixels;
    if (date.around.empty()) return;
    seen.minute_pixels = compare(one, minute_before, date.around).pixels;
    seen.clock_off_pixels = compare(one, stepped, date.around).pixels;
}

TEST_F(PresetViewsRun, PresetsFrameTheirTargetsKeepTheirCaptionsAndTheClockRounds) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    run_seen seen;
    const int result = run_kovalu_focused(seen.focused, [&seen] {
        settle();
        check_presets(seen);
        check_clock(seen);
        seen.finished = true;
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused) << "the window never had the keyboard focus";
    ASSERT_TRUE(seen.finished);
    for (int key : {3, 6, 8, 10, 11}) EXPECT_TRUE(seen.pressed[key]) << "F" << key << " showed nothing";

    // A view target left by a script does not keep F6 from framing Saturn.
    EXPECT_EQ(seen.saturn.target, seen.saturn_index);
    EXPECT_TRUE(seen.saturn.in_front);
    EXPECT_LT(seen.saturn.off_centre, 0.05 * seen.saturn.half_width);
    EXPECT_GT(seen.saturn_brightest, 80) << "Saturn is drawn at the centre";

    EXPECT_GT(seen.f10_caption_pixels, 200) << "F10 draws its captions";
    EXPECT_EQ(seen.f10_far_label_pixels, 0) << "the Moon's label stays where the Moon is not drawn";
    EXPECT_EQ(seen.f3_caption_pixels, 0) << "F10's captions outlive it";
    EXPECT_GT(seen.orbit_pixels, 200) << "F11 draws the S stars' orbits";

    EXPECT_GT(seen.date_pixels, 50) << "the clock is drawn";
    EXPECT_GT(seen.minute_pixels, 0) << "a minute shows on the clock";
    EXPECT_EQ(seen.clock_off_pixels, 0) << "23:00 and two hour steps read otherwise than 01:00";
}

}  // namespace

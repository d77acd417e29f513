// Kovalu on a copy of the default data set: a tour that flies from the Earth to Mars, started from its
// key (Insert) and stopped with Z (the cross button) halfway through the flight, both through the X
// server. The view lands on Mars, at the centre of the picture, and the tour's at-exit caption shows;
// the tour's next step never starts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "formats/locks.h"
#include "formats/modes.h"
#include "guides/subtitles.h"
#include "platform/keycodes.h"
#include "scene/object_positions.h"
#include "script/object_table.h"
#include "script/sequences.h"
#include "script/view_params.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/program_sets_run.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

// The flight is longer than the show's usual few seconds, so that the stop reaches it halfway on a
// loaded machine too. The pause's caption window tells whether the step after the flight started.
constexpr const char* TOUR = R"(
DefSequence[TEST_TOUR]
	ExecCommandSet(CAPTIONS_OFF)
	SetMainMode(MODE_MAIN_SPACE)
	SetHeadOrientation(1, 0, 0, 0)
	SetTarget(PLNT_EARTH)
	SetViewTarget(PLNT_EARTH)
	SetOrientationFrom(SUN, 0, 20)
	SetScale(6e-9)
	Transition(20)
	SetTarget(PLNT_MARS)
	SetViewTarget(PLNT_MARS)
	SetOrientationFrom(SUN, 0, 20)
	SetScale(1e-9)
	SetSubtitle("WindowKey: TestAtMars", "Text: At Mars", "Display: False")
	Pause(30)
	AtExit:
	SetSubtitle("Text: Tour stopped", "Display: True")

DefCommandSet[OnKey_Insert]
	StartSequence(TEST_TOUR)
)";

class StoppedTourRun : public program_sets_run {
  protected:
    StoppedTourRun() : program_sets_run("kvl_stopped_tour_run", TOUR) {}
};

// How far the floating point the flight follows has come from the Earth toward Mars (0 to 1); -1
// while the flight does not follow it.
double flight_progress() {
    const std::lock_guard lock(scene_lock());
    if (get_mode(TARGET) != floating_object_index()) return -1;
    const vector3<double> earth = get_object_position(scene_object(find_object_index("PLNT_EARTH")));
    const vector3<double> mars = get_object_position(scene_object(find_object_index("PLNT_MARS")));
    const vector3<double> way = mars - earth;
    return dot(floating_position - earth, way) / dot(way, way);
}

// A key held down until Kovalu has it and `done` holds, then let go.
bool hold_key(const std::string& name, int key, const std::function<bool()>& done) {
    xdotool("keydown " + name);
    const bool seen = wait_for([key] { return key_is_down(key); }, 30s) && wait_for(done, 60s);
    xdotool("keyup " + name);
    return seen && wait_for([key] { return !key_is_down(key); }, 30s);
}

struct caption {
    std::string text;
    bool shown = false;
    bool at_mars_window = false;
};

caption captions_now() {
    const std::lock_guard lock(scene_lock());
    const subtitle_window_table& windows = subtitle_windows();
    caption c;
    if (const auto found = windows.find("Default"); found != windows.end()) {
        c.text = found->second.text;
        c.shown = subtitle_drawn(found->second);
    }
    c.at_mars_window = windows.count("TestAtMars") != 0;
    return c;
}

// Mars's lit face, its dark markings too: which of them turns to the centre goes with the hour, and
// the darkest are a brown barely redder than blue, far above the black of space.
bool mars_colour(const unsigned char* p) {
    return p[0] > 50 && p[0] + 10 >= p[2];
}

}  // namespace

TEST_F(StoppedTourRun, ATourStoppedMidFlightLandsOnItsTarget) {
    KVL_NEED(xdotool_installed(), "xdotool");
    KVL_NEED(default_data_built("."), "the default data set");
    struct {
        bool focused = false, started = false, halfway = false, stopped = false, captured = false;
        double progress = -1;
        target_in_view mars;
        int mars_index = -1, centre_pixels = 0, mars_pixels = 0;
        caption after;
    } seen;
    const int result = run_kovalu_focused(seen.focused, [&seen] {
        seen.started = hold_key("Insert", vk_insert, [] { return sequence_running(); });
        seen.halfway = seen.started && wait_while_running(
                                           [&seen] {
                                               seen.progress = flight_progress();
                                               return seen.progress >= 0.4;
                                           },
                                           120s);
        if (!seen.halfway) return;
        // Z held on in the normal sub-mode opens the settings until it is let go.
        seen.stopped =
            hold_key("z", vk_a + ('Z' - 'A'),
                     [] { return get_mode(MODE_SUBMODE) != SUBMODE_SEQUENCE && !sequence_running(); }) &&
            wait_for([] { return get_mode(MODE_SUBMODE) == SUBMODE_NORMAL; }, 30s);
        settle();
        seen.mars_index = find_object_index("PLNT_MARS");
        seen.mars = drawn_target();
        seen.after = captions_now();
        picture p;
        seen.captured = capture("stopped_tour.png", p);
        if (!seen.captured) return;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                ++seen.centre_pixels;
                seen.mars_pixels += mars_colour(p.at(p.width() / 2 + dx, p.height() / 2 + dy));
            }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.focused);
    ASSERT_TRUE(seen.started) << "Insert started no tour";
    ASSERT_TRUE(seen.halfway) << "the flight never came near halfway; last seen " << seen.progress;
    EXPECT_LT(seen.progress, 0.75) << "the flight was seen first too late to be stopped halfway";
    ASSERT_TRUE(seen.stopped) << "Z did not leave the tour";
    EXPECT_FALSE(seen.after.at_mars_window) << "the step after the flight started: the flight had ended";
    EXPECT_EQ(seen.mars.target, seen.mars_index) << "the view is aimed at the flight's way, not at Mars";
    EXPECT_TRUE(seen.mars.in_front);
    EXPECT_LT(seen.mars.off_centre, 2) << "Mars is at the centre of the view";
    EXPECT_GT(seen.mars.radius, 20) << "at the scale the flight ends at";
    ASSERT_TRUE(seen.captured);
    EXPECT_EQ(seen.mars_pixels, seen.centre_pixels) << "Mars's pixels at the centre of the picture";
    EXPECT_EQ(seen.after.text, "Tour stopped");
    EXPECT_TRUE(seen.after.shown) << "the at-exit caption";
}

// Kovalu on a copy of the default data set, driven by synthetic key presses on the X server
// (xdotool): with the window focused, holding the Right arrow (the gamepad's X axis) turns the
// planetarium view east through the input tick, and the view coasts on a little after the release.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/keycodes.h"
#include "scene/navigation.h"
#include "support/default_data.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

class MappedKeysRun : public x_input_run {
  protected:
    MappedKeysRun() : x_input_run("kvl_mapped_keys_run") {}
};

// How far the azimuth went east, in degrees, across north.
float eastward(float from, float to) {
    return std::fmod(to - from + 360.0f, 360.0f);
}

TEST_F(MappedKeysRun, HoldingTheRightArrowTurnsThePlanetariumViewEast) {
    KVL_NEED(xdotool_installed(), "xdotool");
    struct {
        bool drawn = false, focused = false;
        int main_mode = -1;
        float before = 0, held = 0, coasted = 0;
    } seen;
    const int result = run_kovalu_driven([&seen, stale = drawn_date()] {
        seen.drawn = first_frame_drawn(stale);
        if (seen.drawn) {
            seen.main_mode = get_mode(MODE_MAIN);
            const std::string window = "search --onlyvisible --pid " + std::to_string(getpid()) + " . ";
            // Other tests' windows on the same X screen can take the focus away mid-hold: the hold
            // is tried again, each time after focusing this window, which makes it active (only
            // then does the tick read the keys). A loaded machine draws slowly and every step of the
            // tick waits for the frame being drawn, so each stage waits for its effect.
            bool turned = false;
            for (int attempt = 0; attempt < 4 && !turned; ++attempt) {
                seen.focused = xdotool(window + "windowfocus --sync %1");
                wait_for([] { return window_active.load(); }, 10s);
                seen.before = planetarium_azimuth_now();
                xdotool(window + "keydown --window %1 Right");
                wait_for([] { return key_is_down(vk_right); }, 10s);
                turned = wait_for([&seen] { return eastward(seen.before, planetarium_azimuth_now()) > 0.2f; },
                                  20s);
                xdotool(window + "keyup --window %1 Right");
                wait_for([] { return !key_is_down(vk_right); }, 10s);
                seen.held = planetarium_azimuth_now();
            }
            wait_for([&seen] { return planetarium_azimuth_now() != seen.held; }, 5s);
            seen.coasted = planetarium_azimuth_now();
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.drawn);
    ASSERT_EQ(seen.main_mode, MODE_MAIN_PLANETARIUM);
    const float turned = eastward(seen.before, seen.held);
    // Without a window manager the pointer's window may have the keys already, so a failed focus is
    // only a clue.
    EXPECT_GT(turned, 0.2f) << (seen.focused ? "" : "the window could not be focused");
    EXPECT_LT(turned, 180.0f);
    const float coasted = eastward(seen.held, seen.coasted);
    EXPECT_GT(coasted, 0.0f) << "the view coasts after the release";
    EXPECT_LT(coasted, 90.0f);
}

}  // namespace

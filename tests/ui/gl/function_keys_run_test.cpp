// Kovalu on a copy of the default data set, its function keys pressed through the X server (xdotool,
// key down, held until Kovalu has it, key up): F10, which the platform marks as a system key, runs its
// command set, and after each of F3 to F12 the drawn frame has its target at the centre of the view,
// the bodies of the presets large enough to be seen and not overfilling it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/main_window.h"
#include "display/scene_rendering.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "platform/keycodes.h"
#include "scene/navigation.h"
#include "scene/object_table.h"
#include "scene/render_camera_setup.h"
#include "support/drawn_frame.h"
#include "support/program_run.h"
#include "support/x_input.h"

namespace {

using namespace std::chrono_literals;

class FunctionKeysRun : public x_input_run {
  protected:
    FunctionKeysRun() : x_input_run("kvl_function_keys_run") {}
};

// Where the target of the last frame drawn lies in its view, in pixels from the view's centre, and
// how large its radius looks.
struct target_in_view {
    int target = -1;
    bool in_front = false;
    double off_centre = 0, radius = 0;
    double half_width = 0, half_height = 0;
};

target_in_view drawn_target() {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    target_in_view seen;
    seen.target = draw.target_index;
    if (seen.target < 0) return seen;
    const vector3<double> centre = draw.target_position;
    seen.in_front = (draw.world_to_eye * centre + draw.eye_translation).z < 0;
    const vector3<float> at = project_to_window(draw, centre);
    const vector3<float> rim =
        project_to_window(draw, centre + draw.camera.right * object_radius(scene_object(seen.target)));
    seen.half_width = draw.viewport.width / 2.0;
    seen.half_height = draw.viewport.height / 2.0;
    seen.off_centre = std::hypot(at.x - (draw.viewport.left + seen.half_width),
                                 at.y - (draw.viewport.top + seen.half_height));
    seen.radius = std::hypot(rim.x - at.x, rim.y - at.y);
    return seen;
}

// What a preset changes in the frame drawn: its target, its scale or its date.
struct frame_signature {
    int target = -1;
    double scale = 0, date = 0;
    bool operator==(const frame_signature&) const = default;
};

frame_signature drawn_signature() {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_struct& draw = scene_view_context(current_display_mode());
    return {draw.target_index, draw.view_scale, draw.julian_date};
}

struct preset {
    int number;          // F1 is 1
    const char* target;  // nullptr: the key leaves the target as it was
    double min_radius;   // pixels; 0 where the target is a place, not a body to look at
    bool bound = true;   // the default program has a command set for the key
};

// In this order, so that the keys without a target of their own keep the one of a preset before them
// (F7 and F8 step the time). The Moon and Sgr A* come from catalogues of the generated data set:
// without them F10 and F11 cannot change the target, and only the centre is checked.
constexpr preset presets[] = {
    {3, "SUN", 0},       {4, "SUN", 0},          {5, "PLNT_EARTH", 2},   {6, "PLNT_SATURN", 20},
    {7, nullptr, 20},    {8, nullptr, 20},       {9, "SUN", 0},          {10, "SAT_E_MOON", 60},
    {11, "SGR_A_STAR", 0}, {12, nullptr, 0, false},
};

struct key_result {
    bool seen_down = false, seen_up = false, drawn = true;
    int expected = -1;
    target_in_view view;
};

// `expected`: the target the key leaves, -1 when the data set has no such object.
key_result press_preset(const preset& p, int expected) {
    const int key = vk_f1 + p.number - 1;
    const std::string name = "F" + std::to_string(p.number);
    key_result r;
    r.expected = expected;
    const frame_signature before = drawn_signature();
    xdotool("keydown " + name);
    r.seen_down = wait_for([key] { return key_is_down(key); }, 30s);
    xdotool("keyup " + name);
    r.seen_up = wait_for([key] { return !key_is_down(key); }, 30s);
    // The whole command set runs between two frames.
    if (p.bound) r.drawn = wait_for([&before] { return drawn_signature() != before; }, 60s);
    r.view = drawn_target();
    return r;
}

TEST_F(FunctionKeysRun, EachPresetPutsItsTargetInTheMiddleOfTheView) {
    if (!xdotool_installed()) GTEST_SKIP() << "xdotool is not installed";
    std::vector<key_result> seen;
    bool focused = false;
    std::thread user([&seen, &focused, stale = drawn_date()] {
        std::string window;
        if (first_frame_drawn(stale) &&
            wait_for([&window] { return !(window = kovalu_window()).empty(); }, 30s)) {
            focused = xdotool("windowfocus --sync " + window) && wait_for([] { return window_active.load(); }, 30s);
            int target = -1;
            for (const preset& p : presets) {
                if (p.target) target = find_object_index(p.target);
                seen.push_back(press_preset(p, target));
            }
        }
        if (main_window.load()) post_to_main_window(message_kind::close, 0);
    });
    const char* arguments[] = {"kovalu", "-irun.ini"};
    const int result = run_kovalu(2, arguments);
    user.join();
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(focused) << "the window never had the keyboard focus";
    ASSERT_EQ(seen.size(), std::size(presets));
    for (size_t i = 0; i < seen.size(); ++i) {
        const preset& p = presets[i];
        const key_result& r = seen[i];
        SCOPED_TRACE("F" + std::to_string(p.number));
        ASSERT_TRUE(r.seen_down && r.seen_up) << "Kovalu never saw the key go down and up";
        ASSERT_TRUE(r.drawn) << "no frame showed what the key changed";
        if (r.expected >= 0) {
            EXPECT_EQ(r.view.target, r.expected) << "the key's command set did not run";
        }
        ASSERT_GE(r.view.target, 0);
        EXPECT_TRUE(r.view.in_front);
        EXPECT_LT(r.view.off_centre, 0.05 * r.view.half_width);
        if (p.min_radius > 0 && r.expected >= 0) {
            EXPECT_GE(r.view.radius, p.min_radius) << "too small to be seen";
            EXPECT_LT(r.view.radius, r.view.half_width) << "fills the view";
        }
    }
}

}  // namespace

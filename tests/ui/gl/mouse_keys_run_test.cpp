// Kovalu on a copy of the default data set, driven by xdotool through the X server as a user would:
// a left drag on the ground turns the planetarium view, in space it turns the observer, and Esc
// asks whether to quit: No keeps Kovalu running, Yes ends it with exit code 0. And a double click on
// the target planet close by turns the view to the clicked point.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/main_window.h"
#include "core/current_time.h"
#include "core/seam.h"
#include "display/display_layout.h"
#include "display/scene_rendering.h"
#include "display/window_buttons.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/switch_ids.h"
#include "platform/keycodes.h"
#include "platform/messages.h"
#include "platform/mouse_input.h"
#include "scene/navigation.h"
#include "scene/object_positions.h"
#include "scene/render_camera_setup.h"
#include "scene/scene_state.h"
#include "script/exec_calls.h"
#include "script/mode_commands.h"
#include "script/object_table.h"
#include "script/platform_calls.h"
#include "script/switches.h"
#include "script/view_params.h"
#include "support/drawn_frame.h"
#include "support/frame_picture.h"
#include "support/program_run.h"
#include "support/x_input.h"
#include "ui/menu_bar.h"

namespace {

using namespace std::chrono_literals;

class MouseKeysRun : public x_input_run {
  protected:
    MouseKeysRun() : x_input_run("kvl_mouse_keys_run") {}
};

// The window's top-left corner on the screen.
bool window_origin(const std::string& window, int& x, int& y) {
    FILE* out = popen(("xdotool getwindowgeometry --shell " + window + " 2>/dev/null").c_str(), "r");
    if (!out) return false;
    std::array<char, 64> line{};
    bool found_x = false, found_y = false;
    while (std::fgets(line.data(), int(line.size()), out)) {
        if (std::sscanf(line.data(), "X=%d", &x) == 1) found_x = true;
        if (std::sscanf(line.data(), "Y=%d", &y) == 1) found_y = true;
    }
    pclose(out);
    return found_x && found_y;
}

// A move of the pointer to (x, y) of the window, on screen coordinates: a move relative to a window
// that is still being placed lands elsewhere.
std::string move_to(const std::string&, int x, int y) {
    int left = 0, top = 0;
    window_origin(kovalu_window(), left, top);
    return "mousemove " + std::to_string(x + left) + " " + std::to_string(y + top);
}

// A left drag from (x, y) of the window by dx to the right in four steps.
bool drag(const std::string&, int x, int y, int dx) {
    int left = 0, top = 0;
    if (!window_origin(kovalu_window(), left, top)) return false;
    x += left;
    y += top;
    std::string steps;
    for (int i = 1; i <= 4; ++i)
        steps += " sleep 0.1 mousemove " + std::to_string(x + dx * i / 4) + " " + std::to_string(y);
    // Released right after the last move, so the view coasts on.
    return xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 mousedown 1" +
                   steps + " mouseup 1");
}

double turned_from(const quaternion<double>& a, const quaternion<double>& b) {
    const double c = std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    return 2 * std::acos(std::min(1.0, c));
}

struct drag_result {
    bool finished = false;
    float azimuth_before = 0, azimuth_after = 0;
    double space_turn = 0, coasted = 0;
    int flicks = 0;
};

// Frames drawn until the view stands still: its scale and its orientation the same from one settled
// frame to the next (a preset's flight over).
bool view_at_rest() {
    return wait_for(
        [] {
            const double scale = drawn_signature().scale;
            const quaternion<double> orientation = get_scene_camera().orientation;
            settle();
            return drawn_signature().scale == scale &&
                   turned_from(get_scene_camera().orientation, orientation) < 1e-6;
        },
        120s);
}

// A release coasts only when it follows the last move closely; on a loaded machine the program can
// take the release later than that, as it can a hand's, so the flick is given again until one
// coasts. The drag's events are taken once frames are drawn after them.
void flick_in_space(const std::string& window, drag_result& seen) {
    for (; seen.flicks < 5 && seen.coasted <= 1e-4; ++seen.flicks) {
        const quaternion<double> before = get_scene_camera().orientation;
        drag(window, 300, 300, 200);
        next_frame();
        next_frame();
        seen.space_turn = std::max(seen.space_turn, turned_from(get_scene_camera().orientation, before));
        const quaternion<double> released = get_scene_camera().orientation;
        wait_for([&released] { return turned_from(get_scene_camera().orientation, released) > 1e-4; }, 5s);
        seen.coasted = turned_from(get_scene_camera().orientation, released);
    }
}

TEST_F(MouseKeysRun, ALeftDragTurnsThePlanetariumAndTheSpaceView) {
    drag_result seen;
    const int result = run_kovalu_driven([&seen, stale = drawn_date()] {
        std::string window;
        if (first_frame_drawn(stale) &&
            wait_for([&window] { return !(window = kovalu_window()).empty(); }, 30s)) {
            wait_for([] { return drawn_main_mode() == MODE_MAIN_PLANETARIUM; }, 30s);
            seen.azimuth_before = planetarium_azimuth_now();
            drag(window, 300, 300, 200);
            wait_for([&seen] { return planetarium_azimuth_now() != seen.azimuth_before; }, 60s);
            seen.azimuth_after = planetarium_azimuth_now();
            post_to_main_window(message_kind::key_down, vk_f1 + 2);  // the inner solar system from space
            post_to_main_window(message_kind::key_up, vk_f1 + 2);
            wait_for([] { return drawn_main_mode() == MODE_MAIN_SPACE; }, 60s);
            view_at_rest();
            flick_in_space(window, seen);
            seen.finished = true;
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.finished);
    EXPECT_NE(seen.azimuth_after, seen.azimuth_before);
    EXPECT_GT(seen.space_turn, 0.01);
    EXPECT_GT(seen.coasted, 1e-4) << "the view turned on after none of " << seen.flicks << " quick releases";
}

// The draw window's size in pixels.
void draw_window_size(int& width, int& height) {
    const std::lock_guard lock(scene_lock());
    const kvl_draw_window& dw = get_draw_window(current_display_mode());
    width = dw.width;
    height = dw.height;
}

double scale_now() {
    const std::lock_guard lock(scene_lock());
    return current_scale();
}

TEST_F(MouseKeysRun, AWheelNotchZoomsAndAHeldTimeButtonStepsTheTime) {
    struct {
        bool finished = false;
        double scale_before = 0, scale_after = 0;
        double seconds_stepped = 0;
        int held = 0, held_after = -1;
        bool clock_running_before = false, clock_running_after = true;
    } seen;
    const int result = run_kovalu_driven([&seen, stale = drawn_date()] {
        std::string window;
        if (first_frame_drawn(stale) &&
            wait_for([&window] { return !(window = kovalu_window()).empty(); }, 30s)) {
            post_to_main_window(message_kind::key_down, vk_f1 + 2);
            post_to_main_window(message_kind::key_up, vk_f1 + 2);
            wait_for([] { return drawn_main_mode() == MODE_MAIN_SPACE; }, 60s);
            std::this_thread::sleep_for(2s);
            seen.scale_before = scale_now();
            xdotool(move_to(window, 300, 300) + " sleep 0.2 click 4");
            wait_for([&seen] { return std::abs(scale_now() / seen.scale_before - 1) > 0.01; }, 10s);
            seen.scale_after = scale_now();
            // The time-forward button, the right one of the pair in the top right corner.
            int width = 0, height = 0;
            draw_window_size(width, height);
            const double jd = current_jd();
            seen.clock_running_before = is_switch_on(SWITCH_REALTIME_MODE);
            xdotool(move_to(window, width - 12, 12 + menu_bar_height()) + " sleep 0.2 mousedown 1");
            wait_for([] { return held_window_button != 0; }, 30s);
            seen.held = held_window_button;
            // Held until the input tick has stepped the time at least once.
            wait_for([jd] { return current_jd() != jd; }, 30s);
            xdotool("mouseup 1");
            wait_for([] { return held_window_button == 0; }, 30s);
            seen.held_after = held_window_button;
            seen.clock_running_after = is_switch_on(SWITCH_REALTIME_MODE);
            seen.seconds_stepped = (current_jd() - jd) * 86400;
            seen.finished = true;
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.finished);
    EXPECT_GT(std::abs(seen.scale_after / seen.scale_before - 1), 0.01) << "a wheel notch zooms";
    EXPECT_EQ(seen.held, BUTTON_TIME_FORWARD);
    EXPECT_EQ(seen.held_after, 0);
    // The clock stands still, so only steps move the time (one second each, as the program leaves it).
    EXPECT_FALSE(seen.clock_running_before);
    EXPECT_FALSE(seen.clock_running_after);
    EXPECT_GT(seen.seconds_stepped, 0.5);
}

std::atomic<bool> say_yes = false;
std::atomic<int> questions = 0;

// No until the test says otherwise, as the message box answers when no one can.
message_box_answer answer(window_handle, std::string_view, std::string_view, const message_box_words&,
                          message_box_buttons, message_box_icon, int) {
    ++questions;
    return say_yes ? message_box_answer::yes : message_box_answer::no;
}

TEST_F(MouseKeysRun, EscAnsweredNoKeepsRunningAndYesQuits) {
    const seam_guard<platform_services> guard(platform_calls);
    say_yes = false;
    questions = 0;
    platform_calls.show_message_box = answer;
    std::atomic<bool> running_after_no = false, closed_by_yes = false;
    const int result = run_kovalu_driven([&running_after_no, &closed_by_yes, stale = drawn_date()] {
        std::string window;
        if (first_frame_drawn(stale) &&
            wait_for([&window] { return !(window = kovalu_window()).empty(); }, 30s)) {
            xdotool(move_to(window, 200, 200) + " sleep 0.2 key Escape");
            const bool asked = wait_for([] { return questions == 1; }, 30s);
            std::this_thread::sleep_for(1s);
            running_after_no = asked && main_window.load() != nullptr;
            say_yes = true;
            xdotool(move_to(window, 210, 200) + " sleep 0.2 key Escape");
            closed_by_yes = wait_for([] { return main_window.load() == nullptr; }, 30s);
        }
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(running_after_no);
    EXPECT_TRUE(closed_by_yes);
}

void post_mouse(message_kind kind, int x, int y, int flags) {
    message m;
    m.window = main_window;
    m.kind = kind;
    m.wparam = uintptr_t(flags);
    m.x = x;
    m.y = y;
    post_message(m);
}

TEST_F(MouseKeysRun, ADoubleClickOnTheTargetPlanetTurnsTheViewToThePoint) {
    struct {
        bool finished = false;
        bool pointed = false;
        double turn = 0;
        int target_before = -1, target_after = -1;
    } seen;
    const int result = run_kovalu_driven([&seen, stale = drawn_date()] {
        if (first_frame_drawn(stale)) {
            const int earth = find_object_index("PLNT_EARTH");
            exec_mode_option(MODE_MAIN, MODE_MAIN_SPACE);
            exec_mode_option(TARGET, earth);
            exec_double_command(COMMAND_SET_SCALE, object_view_distance(earth));
            wait_for([] { return drawn_main_mode() == MODE_MAIN_SPACE; }, 60s);
            std::this_thread::sleep_for(1s);
            invalidate_window(main_window);
            std::this_thread::sleep_for(500ms);
            seen.target_before = get_mode(TARGET);
            const quaternion<double> before = get_scene_camera().orientation;
            // A little off the centre of the globe.
            int x = 0, y = 0;
            {
                const std::lock_guard lock(scene_lock());
                const kvl_draw_struct& draw = scene_view_context(current_display_mode());
                const vector3<float> at =
                    project_to_window(draw, object_position_under_lock(scene_object(earth)));
                x = int(std::lround(at.x)) + 20;
                y = draw.viewport.height - int(std::lround(at.y)) + 10 + menu_bar_height();
            }
            for (int attempt = 0; attempt < 3 && !seen.pointed; ++attempt) {
                post_mouse(message_kind::mouse_move, x + attempt, y, 0);
                seen.pointed = wait_for([earth] { return pointed_object == earth; }, 5s);
            }
            post_mouse(message_kind::left_button_double_click, x + 2, y, mk_lbutton);
            wait_for([&before] { return turned_from(get_scene_camera().orientation, before) > 1e-3; }, 10s);
            seen.turn = turned_from(get_scene_camera().orientation, before);
            seen.target_after = get_mode(TARGET);
            seen.finished = true;
        }
    });
    EXPECT_EQ(result, 0);
    ASSERT_TRUE(seen.finished);
    EXPECT_TRUE(seen.pointed);
    EXPECT_GT(seen.turn, 1e-3);
    EXPECT_EQ(seen.target_after, seen.target_before) << "the target stays";
}

}  // namespace

/*
 * Checks that each setter of view state shared with the drawing waits for the scene lock. For each
 * case, probe_scene_lock runs the change while the lock is held and reports whether its effect
 * showed before and after the lock was released. Before each case, reset_command_state sets every
 * probed value to a known starting value, so the case's check only holds once its change has
 * landed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/command_shortcuts.h"
#include "app/scale_control.h"
#include "app/view_state.h"
#include "formats/settings.h"
#include "scene/scene_state.h"
#include "support/scene_lock_probe.h"

namespace {

void reset_command_state() {
    chart_view = {};
    set_date_fade_level(1);
    date_display_time = 0;
    // The orientation starts with w 0, so the camera case's w == 1 holds only after its change.
    set_observer_orientation(quaternion<double>{0, 1, 0, 0});
    countdown = {};
    global_settings = {};
    scale_transition = {};
    // Every threshold starts armed, so clear_threshold(1) shows as armed turning false.
    for (auto& t : image_popup_thresholds) t = {true, 10};
}

// State that commands change on the timer and listener threads and the drawing reads under the
// scene lock: every change waits for the lock.
TEST(CommandState, ChangesWaitForTheSceneLock) {
    // set_chart_azimuth(-30) is checked as 330, so the azimuth is stored wrapped into 0 to 360.
    const struct {
        const char* name;
        std::function<void()> change;
        std::function<bool()> changed;
    } cases[] = {
        {"chart azimuth", [] { set_chart_azimuth(-30); }, [] { return chart_view.azimuth == 330; }},
        {"chart altitude", [] { set_chart_altitude(45); }, [] { return chart_view.altitude == 45; }},
        {"chart scale", [] { set_chart_scale(2); }, [] { return chart_view.scale == 2; }},
        {"chart kind", [] { set_chart_kind(1); }, [] { return chart_view.kind == 1; }},
        {"date fade", [] { set_date_fade_level(0); }, [] { return !date_visible || date_fade_level == 0; }},
        {"date time", [] { set_date_display_time(); }, [] { return date_display_time != 0; }},
        {"camera",
         [] {
             set_observer_orientation(quaternion<double>{1, 0, 0, 0});
         },
         [] { return get_scene_camera().orientation.w == 1; }},
        {"count-down steps", [] { set_progress_steps(9); }, [] { return countdown.total == 9; }},
        {"count-down kind", [] { set_progress_display(3); }, [] { return countdown.kind == 3; }},
        {"scale transition", [] { start_scale_change(200); },
         [] { return scale_transition.scale_change_running; }},
        {"pop-up threshold", [] { clear_threshold(1); }, [] { return !image_popup_thresholds[1].armed; }},
    };
    for (const auto& c : cases) {
        reset_command_state();
        const lock_probe_result result = probe_scene_lock(c.change, c.changed);
        EXPECT_FALSE(result.seen_while_held) << c.name;
        EXPECT_TRUE(result.seen_after_release) << c.name;
    }
    // The state is set again after the last case, so the values a probe changed are not left for
    // later tests.
    reset_command_state();
    set_observer_orientation(quaternion<double>{1, 0, 0, 0});
    for (auto& t : image_popup_thresholds) t = {};
}

}  // namespace

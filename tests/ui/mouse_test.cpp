// The mouse handlers' choices: the drags with their hand-off to the inertia at the release, the
// wheel, what a double click starts and what the Shift wheel steps, over a draw window of 800 x 600
// with its window buttons, on an injected clock. Picking and the pointer's direction over a drawn
// view are in tests/ui/gl.
#include "script/mode_check.h"
#include "ui/mouse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "core/seam.h"
#include "display/display_layout.h"
#include "display/layout_mapping.h"
#include "display/window_buttons.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "platform/keycodes.h"
#include "platform/mouse_input.h"
#include "scene/camera_orientations.h"
#include "scene/navigation.h"
#include "scene/scale_commands.h"
#include "scene/scene_state.h"
#include "script/object_table.h"
#include "script/platform_calls.h"
#include "script/view_params.h"
#include "solar/view_target_change.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/named_objects.h"
#include "support/one_window.h"
#include "ui/inertia.h"
#include "ui/mouse_drags.h"
#include "ui/surface_click.h"
#include "ui/timer_tick.h"

namespace {

// The input clock that SetUp injects through platform_calls; each event sets it first, so the gaps
// between moves and releases are exact.
uint32_t clock_ms = 0;

// One window over the whole draw window, with the time buttons top right and the zoom buttons bottom
// right.
kvl_draw_window one_window() {
    return laid_out_draw_window(one_window_scene(800, 600), 800, 600);
}

class Mouse : public command_engine_test {
  protected:
    // Swaps in a single 800 × 600 window, saving the old one for TearDown, and injects the clock
    // and a capture call that does nothing. The clock starts at 1000, and settings and
    // orientations are saved or reset because the tests change them.
    void SetUp() override {
        command_engine_test::SetUp();
        scale_transition = {};
        view_turn = {};
        saved_window_ = std::move(get_draw_window(current_display_mode()));
        get_draw_window(current_display_mode()) = one_window();
        platform_calls.input_time_ms = [] { return clock_ms; };
        platform_calls.capture_mouse = [](bool) {};
        clock_ms = 1000;
        // Full screen has no menu bar strip above the view, so client and view coordinates agree.
        mode_array[FULL_SCREEN] = 1;
        saved_settings_ = global_settings;
        set_observer_orientation({});
        set_head_orientation({});
        view_angle = 45;
    }
    void TearDown() override {
        scale_transition = {};
        view_turn = {};
        pointed_object = -1;
        left_drag_record = {};
        right_drag_record = {};
        // Zeroed so that a spin or lever still coasting from one test does not move the view in
        // the next.
        for (spin_inertia* spin : {&head_spin_inertia, &observer_spin_inertia}) spin->omega = {};
        for (lever_inertia* lever :
             {&space_zoom_lever, &plnt_zoom_lever, &plnt_azimuth_lever, &plnt_altitude_lever})
            lever->velocity = 0;
        image_popup_thresholds[0] = image_popup_thresholds[1] = {};
        held_window_button = 0;
        global_settings = saved_settings_;
        get_draw_window(current_display_mode()) = std::move(saved_window_);
        clear_scene_objects();
        set_observer_orientation({});
        set_head_orientation({});
        // The input activity that the drags marked runs out over two idle ticks.
        timer_tick(tick_period_ms());
        timer_tick(tick_period_ms());
        command_engine_test::TearDown();
    }
    // A planet as the target.
    static void target_a_planet() {
        kvl_object planet;
        planet.kind = OBJECT_PLANET;
        // The index that register_object returns becomes the TARGET mode value.
        mode_array[TARGET] = register_object(planet, "PLNT_TEST");
    }
    static void move(int x, int y, int flags, uint32_t at) {
        // Set before the handler runs, so the handler reads this event's time.
        clock_ms = at;
        on_mouse_move(x, y, flags);
    }

    seam_guard<platform_services> platform_{platform_calls};
    kvl_draw_window saved_window_;
    kvl_settings saved_settings_;
};

// The rotation angle between two unit quaternions, 2 acos |dot|. The absolute value treats q and
// −q as one rotation, and the min keeps rounding above 1 from making acos return NaN.
double angle_between(const quaternion<double>& a, const quaternion<double>& b) {
    const double c = std::abs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    return 2 * std::acos(std::min(1.0, c));
}

TEST_F(Mouse, ALeftDragTurnsTheViewSendsItAndComesBackWithThePointer) {
    const scoped_machine_role controller(machine_role::controller);
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    take_records();
    on_left_button_down(400, 300, 0, mk_lbutton);
    const quaternion<double> press = get_scene_camera().orientation;
    // One drag move records the new orientation and then a frame.
    move(560, 220, mk_lbutton, 1020);
    EXPECT_GT(angle_between(get_scene_camera().orientation, press), 0.1);
    const std::vector<int> sent = record_ids(take_records());
    EXPECT_EQ(sent, (std::vector<int>{COMMAND_SET_ORIENTATION, COMMAND_FRAME}));
    move(100, 500, mk_lbutton, 1040);
    // Back at the press point, the orientation matches the press again within 1e-9, so the turn
    // follows the offset from the press rather than adding up the moves.
    move(400, 300, mk_lbutton, 1060);
    EXPECT_LT(angle_between(get_scene_camera().orientation, press), 1e-9);
    on_left_button_up(400, 300, 1, 0);
    EXPECT_FALSE(left_drag_record.dragging);
}

TEST_F(Mouse, WithCtrlTheDragTurnsTheHeadInstead) {
    const scoped_machine_role controller(machine_role::controller);
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    take_records();
    on_left_button_down(400, 300, 0, mk_lbutton | mk_control);
    move(450, 300, mk_lbutton | mk_control, 1020);
    EXPECT_GT(angle_between(get_head_orientation(), {}), 0.01);
    EXPECT_EQ(get_scene_camera().orientation, (quaternion<double>{}));
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_HEAD_ORIENTATION, COMMAND_FRAME}));
    // The release comes 5 ms after the last move, within the window that hands the velocity to the
    // head's inertia.
    clock_ms = 1025;
    on_left_button_up(450, 300, 1, 0);
    EXPECT_NE(head_spin_inertia.omega.y, 0) << "a sideways drag spins the head about y";
}

// The last move's velocity goes to the inertia when the release follows within 10 ms.
TEST_F(Mouse, AQuickReleaseLeavesTheViewCoasting) {
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    // A release 10 ms after the last move coasts; one at 11 ms does not. omega is preset to (7, 7,
    // 0) to show that the release overwrites it: x ends at 0 either way for this horizontal drag,
    // and y is nonzero only when coasting.
    for (const auto& [gap, coasting] : {std::pair{10u, true}, std::pair{11u, false}}) {
        observer_spin_inertia.omega = {7, 7, 0};
        on_left_button_down(400, 300, 0, mk_lbutton);
        move(410, 300, mk_lbutton, 1020);
        move(430, 300, mk_lbutton, 1040);
        clock_ms = 1040 + gap;
        on_left_button_up(430, 300, 1, 0);
        EXPECT_EQ(observer_spin_inertia.omega.y != 0, coasting) << gap;
        EXPECT_EQ(observer_spin_inertia.omega.x, 0) << gap;
        clock_ms = 1000;
    }
}

TEST_F(Mouse, APressOnAWindowButtonHoldsItUntilTheRelease) {
    // (760, 10) lies in the time buttons at the top right; holding a button stops the press from
    // starting a view drag.
    on_left_button_down(760, 10, 0, mk_lbutton);  // the time-back button, top right
    EXPECT_EQ(held_window_button, BUTTON_TIME_BACK);
    EXPECT_FALSE(left_drag_record.view_drag);
    const quaternion<double> before = get_scene_camera().orientation;
    move(300, 300, mk_lbutton, 1020);
    EXPECT_EQ(get_scene_camera().orientation, before) << "no view drag from a button";
    on_left_button_up(300, 300, 1, 0);
    EXPECT_EQ(held_window_button, 0);
}

TEST_F(Mouse, ARightDragZoomsAndZoomReverseTurnsItRound) {
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    // Scale 100 with d = 0.1: the normal direction divides it by 1.1, to about 90.91, which passes
    // the mark at 95 and uses it up; reversed, it multiplies by 1.1 to 110, never passes 95, and
    // the mark stays armed. The coasting lever gets d over 0.02 s, which is 5.
    set_scale(100);
    for (const bool reverse : {false, true}) {
        global_settings.mouse.zoom_reverse = reverse;
        world.scale = 100;
        image_popup_thresholds[0] = {true, 95};
        on_right_button_down(400, 300, 0, mk_rbutton);
        move(400 + reverse, 400, mk_rbutton, 1020);  // down by 100 pixels in 20 ms: d = 0.1
        EXPECT_NEAR(world.scale, reverse ? 110 : 100 / 1.1, 1e-3) << reverse;
        EXPECT_EQ(image_popup_thresholds[0].armed, reverse) << "a scale mark passed on the way is used up";
        // Released 10 ms after the move it coasts; 11 ms after, it stops.
        clock_ms = reverse ? 1031 : 1030;
        on_right_button_up(400, 400, 1, 0);
        EXPECT_FLOAT_EQ(space_zoom_lever.velocity, reverse ? 0 : 0.1f / 0.02f) << reverse;
    }
}

TEST_F(Mouse, APlanetariumDragWrapsTheAzimuthAndStopsTheAltitude) {
    // 800 x 600 at 45 degrees: 0.03 degrees per pixel.
    const struct {
        int dx, dy;
        float azimuth, altitude;
        const char* set_azimuth;
        const char* set_altitude;
    } cases[] = {
        {-1000, 1000, 350, 80, "azimuth 20", "latitude 90"},
        {1000, -1000, 10, 10, "azimuth 340", "latitude 0"},
        {0, 100, 359.5f, 45, "azimuth 359", "latitude 48"},
    };
    for (const auto& c : cases) {
        take_effects();
        plnt_drag_turn(c.dx, c.dy, c.azimuth, c.altitude);
        EXPECT_EQ(take_effects(), (std::vector<std::string>{c.set_azimuth, c.set_altitude}))
            << c.dx << " " << c.dy;
    }
}

TEST_F(Mouse, OnAPlanetTheRightDragChangesTheViewAngleWithinItsRange) {
    target_a_planet();
    const struct {
        float d, a0;
        bool set;
    } cases[] = {{-0.01f, 100, true}, {-0.01f, 179, false}, {0.5f, 0.0101f, false}, {0.5f, 30, true}};
    for (const auto& c : cases) {
        take_effects();
        drag_scale(c.d, 100, c.a0);
        const std::vector<std::string> effects = take_effects();
        EXPECT_EQ(!effects.empty() && effects[0].rfind("set_view_angle", 0) == 0, c.set)
            << c.d << " " << c.a0;
    }
}

TEST_F(Mouse, TheWheelPushesTheZoomLeverOfTheMainMode) {
    // With friction 10, one notch gives velocity 14/10 in space mode; the planetarium lever gets
    // −0.7 of that for a notch the other way.
    space_zoom_lever.friction = plnt_zoom_lever.friction = 10;
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    on_mouse_wheel(wheel_wparam(1, 0));
    EXPECT_FLOAT_EQ(space_zoom_lever.velocity, 14.0f / 10);
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_PLANETARIUM);
    on_mouse_wheel(wheel_wparam(-1, 0));
    EXPECT_FLOAT_EQ(plnt_zoom_lever.velocity, -0.7f * 14 / 10);
}

// The ray and the sphere worked out here by hand: from 10 units out on +z, a ray tilted toward +x
// by 0.05 meets the unit sphere where x = 10 t sin a ...
TEST(SurfaceClick, TheNearerCrossingGivesTheDirectionFromTheCentre) {
    const vector3<double> origin{0, 0, 10};
    const double slope = 0.05;
    const vector3<double> ray{slope, 0, -1};
    // Putting origin + t·ray on the unit sphere gives (1 + slope²)t² − 20t + 99 = 0, written as a
    // t² + 2bt + c with b = −10; the nearer crossing is the smaller root.
    const double a = 1 + slope * slope, b = -10, c = 100 - 1;  // a t^2 + 2 b t + c = 0
    const double t = (-b - std::sqrt(b * b - a * c)) / a;
    const vector3<double> expected{slope * t, 0, 10 - t};
    const auto hit = sphere_hit_direction(origin, ray, {}, 1);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->x, expected.x, 1e-12);
    EXPECT_NEAR(hit->z, expected.z, 1e-12);
    EXPECT_NEAR(hit->norm(), 1, 1e-12);
    // With slope 0.2 the discriminant is 100 − 1.04 × 99 < 0, so the ray misses. A ray pointing
    // along +z from z = 10 points away from the sphere.
    EXPECT_FALSE(sphere_hit_direction(origin, {0.2, 0, -1}, {}, 1)) << "misses";
    EXPECT_FALSE(sphere_hit_direction(origin, {0, 0, 1}, {}, 1)) << "behind";
    // Straight down onto the centre (5, 5, 0) with radius 2, the hit at (5, 5, 2) points along +z
    // from the centre.
    const auto offset = sphere_hit_direction({5, 5, 10}, {0, 0, -1}, {5, 5, 0}, 2);
    ASSERT_TRUE(offset);
    EXPECT_EQ(*offset, (vector3<double>{0, 0, 1}));
}

TEST(SurfaceClick, APlanetSmallerThanTwoDegreesIsNotAimedAt) {
    // The tangent of 2 degrees, about 0.03492; 0.0349 falls just below it and 0.035 just above,
    // and a second argument of 0 is never clickable.
    const double limit = std::tan(2 * std::acos(-1.0) / 180);
    EXPECT_TRUE(large_enough_to_click(limit * 1000, 1000));
    EXPECT_FALSE(large_enough_to_click(0.0349, 1));
    EXPECT_TRUE(large_enough_to_click(0.035, 1));
    EXPECT_FALSE(large_enough_to_click(1, 0));
}

TEST_F(Mouse, ShiftWheelStepsTheInformationWindowsFormRoundFive) {
    set_mode_if_valid(INFO_WINDOW_MODE, 0);
    std::vector<int> seen;
    for (int steps : {-1, -1, -1, -1, -1, 1, 1}) {
        // Shift with −1 steps forward, 1 to 4 and then round to 0; +1 steps back, to 4 and 3.
        on_mouse_wheel(wheel_wparam(steps, mk_shift));
        seen.push_back(get_mode(INFO_WINDOW_MODE));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0, 4, 3}));
    on_mouse_wheel(wheel_wparam(-1, 0));
    EXPECT_EQ(get_mode(INFO_WINDOW_MODE), 3) << "without Shift the wheel zooms instead";
}

TEST_F(Mouse, DoubleClickFliesToThePointedObjectOrTurnsTheViewToIt) {
    // Six named objects with object 2 as the target. A plain double click flies to the pointed
    // object, a Ctrl double click turns the view to it, and nothing starts with no pointed object,
    // with the target itself, or in planetarium mode.
    const named_scene_objects objects{{"A", "B", "C", "D", "E", "F"}};
    set_mode_if_valid(MODE_MAIN, MODE_MAIN_SPACE);
    set_mode_if_valid(TARGET, 2);
    const struct {
        int main_mode, pointed, flags;
        bool flight, turn;
    } cases[] = {
        {MODE_MAIN_SPACE, 5, 0, true, false},
        {MODE_MAIN_SPACE, 5, mk_control, false, true},
        {MODE_MAIN_SPACE, -1, 0, false, false},
        {MODE_MAIN_SPACE, 2, 0, false, false},  // the target already
        {MODE_MAIN_PLANETARIUM, 5, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.main_mode << " " << c.pointed << " " << c.flags);
        scale_transition = {};
        view_turn = {};
        set_mode_if_valid(MODE_MAIN, c.main_mode);
        pointed_object = c.pointed;
        on_double_click(10, 10, c.flags);
        EXPECT_EQ(scale_transition.target_change_running, c.flight);
        if (c.flight) {
            EXPECT_EQ(scale_transition.target_change_to, c.pointed);
        }
        EXPECT_EQ(view_turn.view_turn_running, c.turn);
        if (c.turn) {
            EXPECT_EQ(view_turn.view_turn_to, c.pointed);
        }
        // Put back after each case, since a case may have changed the target.
        set_mode_if_valid(TARGET, 2);
    }
}

}  // namespace

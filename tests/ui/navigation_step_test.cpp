/*
 * Checks one navigation tick, gamepad_navigate, together with the helpers it drives: spin and
 * lever inertia that turn, zoom and steer the view, planetarium zoom limits, scale marks that
 * disarm as a zoom crosses them, and the date, movie and menu fades with the cursor count-down.
 * Each test sets globals, runs ticks, then drains the queued command records with take_records and
 * compares their ids and decoded floats. The fixture puts every inertia, stick rate and timer at
 * rest before and after each test, restores the globals it touches, and keeps the controller role
 * for the test's whole life. gamepad_navigate's return value reports whether the tick moved or
 * changed anything.
 */
#include "ui/navigation_step.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "scene/navigation.h"
#include "scene/scale_commands.h"
#include "script/switches.h"
#include "script/view_params.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "ui/cursor_hiding.h"
#include "ui/inertia.h"
#include "ui/timer_animations.h"

namespace {

// Yields 0 unless the record's payload is exactly the size of a float, so a wrong-sized value
// cannot be read past its end.
float float_of(const command_record& r) {
    float v = 0;
    if (r.value.size() == sizeof v) std::memcpy(&v, r.value.data(), sizeof v);
    return v;
}

// Every test starts with nothing moving and no records queued, so each record a test sees comes
// from its own ticks.
class NavigationStep : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        // A menu fade still running would make every tick report activity.
        menu_fade_rate = 0;
        reset_records();
        // Drains whatever the base fixture's setup queued.
        take_records();
    }
    void TearDown() override {
        reset_records();
        // saved_settings was copied when the fixture was built, before any test could change it.
        global_settings = saved_settings;
        view_angle = 45;
        planetarium_azimuth = planetarium_latitude = 0;
        image_popup_thresholds[0] = image_popup_thresholds[1] = {};
        command_engine_test::TearDown();
    }
    static void reset_records() {
        // Zeroes both spins and all four levers, the stick rates, the date fade timer and the
        // cursor count-down, so no motion carries from one test into the next.
        for (spin_inertia* s : {&head_spin_inertia, &observer_spin_inertia}) *s = {};
        for (lever_inertia* l :
             {&space_zoom_lever, &plnt_zoom_lever, &plnt_azimuth_lever, &plnt_altitude_lever})
            *l = {};
        clear_stick_rates();
        date_fade_timer = 0;
        cursor_hide_countdown = 0;
        cursor_hide_request = false;
    }
    const kvl_settings saved_settings = global_settings;
    // Lives as long as the fixture, so the records the tests expect are queued under the
    // controller role.
    scoped_machine_role controller{machine_role::controller};
};

// A coasting head spin turns the head every tick and goes out as COMMAND_SET_HEAD_ORIENTATION.
TEST_F(NavigationStep, AHeadSpinTurnsTheHeadAndIsSent) {
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    set_spin_velocity(head_spin_inertia, {0, 0, 1});
    EXPECT_TRUE(gamepad_navigate());
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_HEAD_ORIENTATION}));
    // The head quaternion after one tick about z: its z and w are the sine and cosine of half the
    // turned angle.
    const double half = 0.005 * 0.98125 / 2;
    EXPECT_NEAR(world.head.z, std::sin(half), 1e-6);
    EXPECT_NEAR(world.head.w, std::cos(half), 1e-6);
    stop_head_spin();
    // With the spin stopped, the tick neither moves nor sends anything.
    EXPECT_FALSE(gamepad_navigate());
    EXPECT_TRUE(take_records().empty());
}

// The observer's stick target spins the observer in the space view (74), and the zoom lever zooms.
TEST_F(NavigationStep, SpaceSticksTurnAndZoomTheObserver) {
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    set_observer_spin_rate({1, 0, 0});
    stick_rates.observer_zoom = 10;
    EXPECT_TRUE(gamepad_navigate());
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_ORIENTATION, COMMAND_SET_SCALE}));
    EXPECT_GT(world.orientation.x, 0);
    EXPECT_LT(world.scale, 100) << "a positive lever zooms in";
}

// One tick's azimuth and altitude steps wrap once round 360 and stop at the zenith, as 79 and 80.
TEST_F(NavigationStep, PlanetariumDirectionWrapsTheAzimuthAndClampsTheAltitude) {
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    for (lever_inertia* l : {&plnt_azimuth_lever, &plnt_altitude_lever}) {
        l->friction = 0;
        // Zero friction keeps the rate steady; the expected values below read as a step of 0.3
        // degrees on each axis.
        l->velocity = 0.3f / 0.005f;
    }
    planetarium_azimuth = 359.9f;
    planetarium_latitude = 89.9f;
    EXPECT_TRUE(gamepad_navigate());
    const std::vector<command_record> records = take_records();
    ASSERT_EQ(record_ids(records),
              (std::vector<int>{COMMAND_SET_PLANETARIUM_AZIMUTH, COMMAND_SET_PLANETARIUM_LATITUDE}));
    // 359.9 plus 0.3 is 360.2, which wraps to 0.2; 89.9 plus 0.3 would pass 90 and is held at 90.
    EXPECT_NEAR(float_of(records[0]), 0.2f, 1e-4f);
    EXPECT_EQ(float_of(records[1]), 90.0f);
    mode_array[VIEW_TARGET_MODE] = 1;
    gamepad_navigate();
    EXPECT_TRUE(take_records().empty()) << "a view target holds the direction";
}

// In the row comments a zoom-in s divides the view angle by 1 + s and a zoom-out multiplies it by
// 1 - s; a result outside the display's range drops the step instead of pinning it to the limit.
TEST_F(NavigationStep, APlanetariumZoomLeavingItsRangeIsIgnoredNotClamped) {
    mode_array[MODE_MAIN] = MODE_MAIN_PLANETARIUM;
    const struct {
        int display;
        float angle, s;
        bool issued;
    } rows[] = {
        {MODE_DISPLAY_NORMAL, 100, -1, false},         // 200 > 180
        {MODE_DISPLAY_NORMAL, 100, -0.5f, true},       // 150
        {MODE_DISPLAY_DOME_MASTER, 50, -0.5f, false},  // 75 > 55
        {MODE_DISPLAY_DOME_MASTER, 50, 0.5f, true},    // 33.3
        {MODE_DISPLAY_NORMAL, 0.015f, 1, false},       // 0.0075 < 0.01
    };
    for (const auto& r : rows) {
        mode_array[MODE_DISPMODE] = r.display;
        view_angle = r.angle;
        zoom_step(r.s);
        // Zero records means the angle was left as it was.
        EXPECT_EQ(take_records().size(), r.issued ? 1u : 0u) << r.display << " " << r.angle << " " << r.s;
    }
}

TEST_F(NavigationStep, AZoomDisarmsTheFirstArmedScaleMarkItCrosses) {
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    mode_array[TARGET] = -1;
    // The scene's own scale command: each zoom starts from the scale the one before left.
    set_command_handler<double>(COMMAND_SET_SCALE, set_scale_handler);
    const double saved_scale = view_scale;
    view_scale = 100;
    image_popup_thresholds[0] = {true, 10};
    image_popup_thresholds[1] = {true, 80};
    zoom_step(0.5f);  // 100 -> 66.7 crosses 80 only
    EXPECT_TRUE(image_popup_thresholds[0].armed);
    EXPECT_FALSE(image_popup_thresholds[1].armed);
    image_popup_thresholds[1] = {true, 40};
    zoom_step(9);  // 66.7 -> 6.7 crosses both: only the first goes
    EXPECT_FALSE(image_popup_thresholds[0].armed);
    EXPECT_TRUE(image_popup_thresholds[1].armed);
    view_scale = saved_scale;
}

TEST_F(NavigationStep, TheDateFadesOverItsLastFadeDuration) {
    set_switch_bit(SWITCH_DATE_DISP, true);
    set_switch_bit(SWITCH_DATE_FADE, true);
    global_settings.joystick.timer_interval = 100;
    show_date_again();  // 1.5 s: one second shown, half a second fading
    take_records();
    std::vector<float> levels;
    // The cap of 30 ends the loop even if the fade never stops reporting activity.
    while (gamepad_navigate() && levels.size() < 30) {
        for (const command_record& r : take_records())
            if (r.id == COMMAND_SET_DATE_FADE) levels.push_back(float_of(r));
    }
    // Fifteen ticks of 100 ms make 1.5 s: ten at full level, then five falling by 0.2 each to
    // zero.
    const std::vector<float> expected{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0};
    ASSERT_EQ(levels.size(), expected.size());
    for (size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], expected[i], 1e-5f) << i;
    EXPECT_FALSE(date_visible);
}

TEST_F(NavigationStep, AFadeOfNoDurationNeitherDividesByZeroNorMoves) {
    EXPECT_EQ(next_movie_fade(0, 0.005f, 0), 0.0f);
    EXPECT_EQ(next_movie_fade(0.5f, 0.005f, 0.0005f), 0.0f);
    // 0.5 rises by 0.25 to 0.75, while 0.9 stops at 1 instead of reaching 1.15.
    EXPECT_FLOAT_EQ(next_movie_fade(0.5f, 0.25f, 1), 0.75f);
    EXPECT_EQ(next_movie_fade(0.9f, 0.25f, 1), 1.0f);
    set_switch_bit(SWITCH_DATE_DISP, true);
    set_switch_bit(SWITCH_DATE_FADE, true);
    // A zero duration must leave the date level at 0 instead of dividing by it.
    global_settings.date.fade_duration = 0;
    date_fade_timer = 0.001f;
    gamepad_navigate();
    EXPECT_EQ(date_fade_level, 0.0f);
}

// The clock updates on its first tick, then only once more than 100 ms have passed, never on a
// display machine.
TEST_F(NavigationStep, TheRealTimeClockIsGatedTo100Milliseconds) {
    set_switch_bit(SWITCH_REALTIME_MODE, true);
    const struct {
        uint32_t now;
        bool updates;
    } ticks[] = {{5000, true}, {5050, false}, {5100, false}, {5101, true}, {5201, false}, {5202, true}};
    for (const auto& t : ticks) {
        EXPECT_EQ(step_realtime_clock(t.now), t.updates) << t.now;
        EXPECT_EQ(record_ids(take_records()),
                  t.updates ? std::vector<int>{COMMAND_SET_TIME} : std::vector<int>{})
            << t.now;
    }
    // A display machine never updates the clock, nor does any machine with the real-time switch
    // off.
    const scoped_machine_role display(machine_role::display_machine);
    EXPECT_FALSE(step_realtime_clock(9000));
    set_switch_bit(SWITCH_REALTIME_MODE, false);
    EXPECT_FALSE(step_realtime_clock(20000));
}

TEST_F(NavigationStep, TheMenuFadeStopsAtItsEndAndTheCursorCountDownRaisesItsRequest) {
    // One tick takes the level halfway, so a second tick reaches 1.
    menu_fade_rate = 100;
    EXPECT_TRUE(gamepad_navigate());
    EXPECT_EQ(menu_fade_level, 0.5f);
    gamepad_navigate();
    EXPECT_EQ(menu_fade_level, 1.0f);
    EXPECT_TRUE(gamepad_navigate()) << "only a step past the end stops it";
    EXPECT_EQ(menu_fade_level, 1.0f);
    EXPECT_EQ(menu_fade_rate, 0.0f);
    EXPECT_FALSE(gamepad_navigate());
    // 0.008 outlasts one tick but not two, and only reaching zero raises the request.
    cursor_hide_countdown = 0.008f;
    EXPECT_FALSE(gamepad_navigate()) << "the count-down is not a movement";
    EXPECT_FALSE(cursor_hide_request);
    gamepad_navigate();
    EXPECT_TRUE(cursor_hide_request);
    EXPECT_EQ(cursor_hide_countdown, 0.0f);
}

}  // namespace

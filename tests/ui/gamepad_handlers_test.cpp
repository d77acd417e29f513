/*
 * Tests the gamepad handlers for each sub-mode: a test sets a gamepad_state by hand, calls one
 * handler for a tick, then checks the command records it sent (drained with take_records) and the
 * modes, stick rates and spin it left. Before each test the fixture registers the integer
 * commands, fixes the current Julian date, fills the gamepad defaults, and clears the time repeat
 * and the stick rates. After each test it resets the held window button, the repeat and the
 * settings, so no test sees another's state. The machine plays the controller role for the
 * fixture's whole life.
 */
#include "ui/gamepad_handlers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/current_time.h"
#include "display/window_buttons.h"
#include "formats/command_ids.h"
#include "formats/modes.h"
#include "formats/settings.h"
#include "guides/submode_overlays.h"
#include "scene/navigation.h"
#include "script/int_commands.h"
#include "script/object_table.h"
#include "script/submodes.h"
#include "script/view_params.h"
#include "support/command_effects.h"
#include "support/machine_role.h"
#include "support/planet_records.h"
#include "ui/inertia.h"

namespace {

// Copies the record's bytes into T only when their size is exactly sizeof T; any other size gives
// a value-initialised T, so a record of the wrong type reads as zero and fails the comparison.
template <class T>
T value_of(const command_record& r) {
    T v{};
    if (r.value.size() == sizeof v) std::memcpy(&v, r.value.data(), sizeof v);
    return v;
}

// Keeps the records with this id in the order they were sent; an empty result means none was sent.
std::vector<command_record> with_id(const std::vector<command_record>& records, int id) {
    std::vector<command_record> found;
    for (const command_record& r : records)
        if (r.id == id) found.push_back(r);
    return found;
}

class GamepadHandlers : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        register_int_commands();
        set_current_jd(2451545.0);  // the time buttons step from a time the ephemerides serve
        fill_gamepad_defaults(state);
        time_repeat = {};
        clear_stick_rates();
        // Drains whatever the setup itself sent, so each test's first take_records holds only that
        // test's records.
        take_records();
    }
    void TearDown() override {
        // Tests set a window button to stand in for a mouse press on it; 0 means none is held.
        held_window_button = 0;
        time_repeat = {};
        clear_stick_rates();
        global_settings = saved_settings;
        command_engine_test::TearDown();
    }
    // A press on this tick: down and changed; the next tick holds it.
    void press(gamepad_button_id b) { state.buttons[b].down = state.buttons[b].changed = true; }
    void hold(gamepad_button_id b) {
        state.buttons[b].down = true;
        state.buttons[b].changed = false;
    }
    void release_all() {
        for (auto& b : state.buttons) b.down = b.changed = false;
        for (auto& a : state.axes) a.value = 0, a.changed = false;
    }
    gamepad_state state;
    // Captured when the fixture is built, before any test edits it, so TearDown puts back the
    // settings from before the test.
    const kvl_settings saved_settings = global_settings;
    scoped_machine_role controller{machine_role::controller};
};

// A held direction steps at once, then after InputPause / dt = 40 more ticks, then every tick.
TEST_F(GamepadHandlers, AHeldTimeButtonStepsAtOnceWaitsThenRepeats) {
    std::vector<int> stepped;
    hold(btn_r1);
    for (int tick = 1; tick <= 45; ++tick)
        if (gamepad_buttons_normal(state)) stepped.push_back(tick);
    // R1 held from tick 1: a step on tick 1, none on ticks 2 to 41, then one step on every tick
    // from 42 on.
    EXPECT_EQ(stepped, (std::vector<int>{1, 42, 43, 44, 45}));
    // Each step goes out as the time it set.
    EXPECT_EQ(with_id(take_records(), COMMAND_SET_TIME).size(), 5u);
}

TEST_F(GamepadHandlers, TimeDirectionsOfButtonsAndWindowButtons) {
    const struct {
        bool l1, r1;
        int window_button;
        int direction;
    } rows[] = {
        {true, true, 0, 1},
        {true, false, 0, -1},
        {false, false, BUTTON_TIME_FORWARD, 1},
        {false, false, BUTTON_TIME_BACK, -1},
        {false, false, BUTTON_ZOOM_IN, 0},
    };
    // Each row starts from released buttons and a cleared repeat, so a held direction counts as
    // new and steps on this first tick. The direction is read by comparing the time that was sent
    // with the time before the call.
    for (const auto& r : rows) {
        release_all();
        time_repeat = {};
        if (r.l1) hold(btn_l1);
        if (r.r1) hold(btn_r1);
        held_window_button = r.window_button;
        const double before = current_jd();
        EXPECT_EQ(gamepad_buttons_normal(state), r.direction != 0);
        const auto steps = with_id(take_records(), COMMAND_SET_TIME);
        ASSERT_EQ(steps.size(), r.direction != 0 ? 1u : 0u);
        if (!steps.empty()) {
            EXPECT_EQ(value_of<double>(steps[0]) > before, r.direction > 0);
        }
    }
}

// g = Speed x speed factor x 0.7 = 0.7 with the defaults; a full stick reads 1000/1001.
TEST_F(GamepadHandlers, StickRatesOfBothMainModes) {
    // With g = 0.7, h = 3.5, so a full stick gives a spin of -0.5 x 3.5 x 1000/1001 ≈ -1.748 on x
    // and y, and a zoom rate of -10 x 0.7 x 0.999 ≈ -6.993.
    const float n = 1000.0f / 1001, g = 0.7f, h = 5 * g;
    const float k = 200 * g * global_settings.configuration.far_z / planetarium_sky_radius / 500;
    const struct {
        const char* what;
        int main_mode;
        gamepad_button_id held;  // btn_up: none
        int window_button;
        vector3<float> spin;
        float zoom, azimuth, altitude;
    } rows[] = {
        {"space turn", MODE_MAIN_SPACE, btn_up, 0, {-0.5f * h * n, -0.5f * h * n, 0}, -10 * g * n, 0, 0},
        {"space L2 rolls", MODE_MAIN_SPACE, btn_l2, 0, {0, 0, 2.5f * g * n}, 0, 0, 0},
        {"space R2 holds the zoom", MODE_MAIN_SPACE, btn_r2, 0, {-0.5f * h * n, -0.5f * h * n, 0}, 0, 0, 0},
        {"zoom-in button",
         MODE_MAIN_SPACE,
         btn_r2,
         BUTTON_ZOOM_IN,
         {-0.5f * h * n, -0.5f * h * n, 0},
         10 * g,
         0,
         0},
        {"zoom-out button",
         MODE_MAIN_SPACE,
         btn_up,
         BUTTON_ZOOM_OUT,
         {-0.5f * h * n, -0.5f * h * n, 0},
         -10 * g,
         0,
         0},
        {"planetarium", MODE_MAIN_PLANETARIUM, btn_up, 0, {}, -10 * g * n, n * k, -n * k},
    };
    for (const auto& r : rows) {
        release_all();
        clear_stick_rates();
        mode_array[MODE_MAIN] = r.main_mode;
        // X, Y and RZ are all at full deflection in every row; only the held button, the window
        // button and the main mode change.
        state.axes[axis_x].value = state.axes[axis_y].value = state.axes[axis_rz].value = 1000;
        if (r.held != btn_up) hold(r.held);
        held_window_button = r.window_button;
        gamepad_buttons_normal(state);
        const vector3<float> spin = observer_spin_rate();
        EXPECT_NEAR(spin.x, r.spin.x, 1e-5f) << r.what;
        EXPECT_NEAR(spin.y, r.spin.y, 1e-5f) << r.what;
        EXPECT_NEAR(spin.z, r.spin.z, 1e-5f) << r.what;
        // Space mode keeps its zoom in observer_zoom and the planetarium keeps its zoom in
        // plnt_zoom, so each row reads the field of its own mode.
        const float zoom = r.main_mode == MODE_MAIN_SPACE ? stick_rates.observer_zoom : stick_rates.plnt_zoom;
        EXPECT_NEAR(zoom, r.zoom, 1e-5f) << r.what;
        EXPECT_NEAR(stick_rates.plnt_azimuth, r.azimuth, 1e-3f) << r.what;
        EXPECT_NEAR(stick_rates.plnt_altitude, r.altitude, 1e-3f) << r.what;
    }
}

TEST_F(GamepadHandlers, SettingClampsTheTimeStepAndTheZoom) {
    mode_array[MODE_SUBMODE] = SUBMODE_SETTING;
    hold(btn_crs);
    mode_array[TIME_STEP] = 12;
    press(btn_r1);
    EXPECT_TRUE(gamepad_buttons_setting(state));
    // At a step of 12, R1 only shows the read-out: the step does not go above 12.
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_CONTROL_READOUT}))
        << "the read-out shown, the step kept at 12";
    release_all();
    hold(btn_crs);
    press(btn_l1);
    gamepad_buttons_setting(state);
    EXPECT_EQ(get_mode(TIME_STEP), 11);
    // L1 is still marked as pressed; at 0 the step stays at 0, its floor.
    mode_array[TIME_STEP] = 0;
    gamepad_buttons_setting(state);
    EXPECT_EQ(get_mode(TIME_STEP), 0);

    // Zoom runs from 0 to 5 and positive Z lowers it, so 3 goes to 2 and 4 goes to 5. At an end
    // the stick does nothing and the handler reports no action, unless TRI is pressed, which then
    // acts.
    const struct {
        int zoom, z;
        bool tri;
        int after;
        bool acted;
    } rows[] = {
        {0, 1000, false, 0, false}, {0, 1000, true, 0, true},  // blocked at 0: TRI's turn
        {3, 1000, false, 2, true},  {5, -1000, false, 5, false}, {4, -1000, false, 5, true},
    };
    for (const auto& r : rows) {
        release_all();
        hold(btn_crs);
        if (r.tri) press(btn_tri);
        mode_array[ZOOM] = r.zoom;
        state.axes[axis_z].value = r.z;
        state.axes[axis_z].changed = true;
        EXPECT_EQ(gamepad_buttons_setting(state), r.acted) << r.zoom << " " << r.z;
        EXPECT_EQ(get_mode(ZOOM), r.after) << r.zoom << " " << r.z;
    }
    release_all();
    // Once CRS is no longer held, the handler leaves the setting sub-mode and returns to normal.
    EXPECT_TRUE(gamepad_buttons_setting(state)) << "releasing CRS leaves";
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
}

TEST_F(GamepadHandlers, HoldingCrossEntersTheSettingSubModeAndCircleWinsOverIt) {
    hold(btn_crs);
    EXPECT_TRUE(gamepad_buttons_normal(state));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_SETTING);
    // Resets the sub-mode and its stack so the second half starts from normal, with CRS still
    // held.
    mode_array[MODE_SUBMODE] = SUBMODE_NORMAL;
    clear_submode_stack();
    // Circle on the same tick as a held CRS keeps the sub-mode normal: circle wins.
    press(btn_cir);
    EXPECT_TRUE(gamepad_buttons_normal(state));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
}

// h = TimerInterval / 15; the commands wrap, clamp and store what the sticks ask.
TEST_F(GamepadHandlers, ChartImageAndPointerSticks) {
    // h = 1/3, so a full X gives an azimuth step of 0.5 x 0.999 x 1/3 ≈ 0.1665, and a full RZ
    // gives a zoom factor of 1 + 0.02 x 0.333 ≈ 1.00666.
    const float h = 5.0f / 15, n = 1000.0f / 1001;
    state.axes[axis_x].value = 1000;
    state.axes[axis_rz].value = -1000;
    EXPECT_TRUE(gamepad_buttons_chart(state));
    auto records = take_records();
    EXPECT_EQ(record_ids(records), (std::vector<int>{COMMAND_SET_CHART_AZIMUTH, COMMAND_SET_CHART_ZOOM}));
    EXPECT_NEAR(value_of<float>(records[0]), 0.5f * n * h, 1e-6f);
    EXPECT_NEAR(value_of<float>(records[1]), 1 + 0.02f * n * h, 1e-6f);

    // A pop-up image sends only the zoom and no azimuth.
    overlay_media.type = MEDIA_POPUP_IMAGE;
    EXPECT_TRUE(gamepad_buttons_image(state));
    EXPECT_EQ(record_ids(take_records()), (std::vector<int>{COMMAND_SET_CHART_ZOOM}))
        << "a pop-up only zooms";
    overlay_media.type = MEDIA_IMAGE;

    // Starts at a depth of 46; a full RZ drives the depth down until it meets the floor of 1.5
    // near_z.
    pointer_position = {0, 0, 46};
    state.axes[axis_y].value = 1000;
    state.axes[axis_rz].value = 1000;
    EXPECT_TRUE(gamepad_buttons_pointer(state));
    records = take_records();
    ASSERT_EQ(record_ids(records), (std::vector<int>{COMMAND_SET_POINTER_POSITION}));
    const auto p = value_of<vector3<float>>(records[0]);
    EXPECT_NEAR(p.x, 0.5f * h * n, 1e-6f);
    EXPECT_NEAR(p.y, -0.5f * h * n, 1e-6f);
    EXPECT_EQ(p.z, 1.5f * global_settings.configuration.near_z) << "the depth's floor";

    release_all();
    // With nothing held or moved, the pointer handler reports no action.
    EXPECT_FALSE(gamepad_buttons_pointer(state));
    press(btn_select);
    mode_array[MODE_SUBMODE] = SUBMODE_POINTER;
    EXPECT_TRUE(gamepad_buttons_pointer(state));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
}

TEST_F(GamepadHandlers, VideoSeekArithmetic) {
    // The video length is n = 1,000,000 units. L1 jumps back a tenth and R1 jumps forward a tenth,
    // both clamped to 0 and n. A changed Z moves a fiftieth and takes priority over L1. A Z that
    // is held but unchanged, or no input at all, gives -1, which means no seek.
    const int64_t n = 1000000;
    const struct {
        const char* what;
        gamepad_button_id press;  // btn_up: none
        int z;
        bool z_changed;
        int64_t position, target;
    } rows[] = {
        {"L1 5 % in", btn_l1, 0, false, n / 20, 0},
        {"R1 near the end", btn_r1, 0, false, n - 10, n},
        {"R1", btn_r1, 0, false, n / 2, n / 2 + n / 10},
        {"Z forward", btn_up, 500, true, n / 2, n / 2 + n / 50},
        {"Z back beats L1", btn_l1, -500, true, n / 2, n / 2 - n / 50},
        {"Z held", btn_up, 500, false, n / 2, -1},
        {"nothing", btn_up, 0, false, n / 2, -1},
    };
    for (const auto& r : rows) {
        release_all();
        if (r.press != btn_up) press(r.press);
        state.axes[axis_z].value = r.z;
        state.axes[axis_z].changed = r.z_changed;
        EXPECT_EQ(video_seek_position(state, r.position, n), r.target) << r.what;
    }
}

TEST_F(GamepadHandlers, SequenceCircleWithNothingToAdvanceLeavesTheSubMode) {
    // With nothing in the sequence to advance, circle leaves the sequence sub-mode.
    mode_array[MODE_SUBMODE] = SUBMODE_SEQUENCE;
    press(btn_cir);
    EXPECT_TRUE(gamepad_buttons_sequence(state));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
}

}  // namespace

namespace {

// Close to a planet that overfills the view the stick orbits it: the pitch flips sign, the yaw
// becomes a roll and L2's roll is dropped, all scaled by the apparent-size factor.
TEST_F(GamepadHandlers, APlanetFillingTheViewTurnsTheStickIntoAnOrbit) {
    planet_records_guard planet_records;
    // A single plain planet of radius 6378, registered as the target, so the apparent-size factor
    // is measured against it.
    set_plain_planets(1, 6378);
    clear_scene_objects();
    mode_array[TARGET] = register_object(kvl_object(OBJECT_PLANET, 0, 0, 0), "PLNT_TEST");
    mode_array[MODE_MAIN] = MODE_MAIN_SPACE;
    const double saved_scale = view_scale;
    // This tiny scale makes the planet overfill the view, and the factor falls between 0 and 0.2.
    view_scale = 1e-11;
    const float f = apparent_size_factor();
    EXPECT_LT(f, 0.2f);
    EXPECT_GT(f, 0.0f);
    // Only the turn rate h carries the factor f; the roll rate 2.5 g does not.
    const float n = 1000.0f / 1001, g = 0.7f, h = 5 * g * f;
    state.axes[axis_x].value = state.axes[axis_y].value = 1000;
    gamepad_buttons_normal(state);
    vector3<float> spin = observer_spin_rate();
    EXPECT_NEAR(spin.x, 0.5f * h * n, 1e-6f);
    EXPECT_EQ(spin.y, 0.0f);
    EXPECT_NEAR(spin.z, -2.5f * g * n, 1e-6f);
    hold(btn_l2);
    gamepad_buttons_normal(state);
    spin = observer_spin_rate();
    EXPECT_EQ(spin.x, 0.0f);
    EXPECT_EQ(spin.z, 0.0f) << "no roll from L2 here";
    // At a scale of 1 the planet looks small and the factor is exactly 1, so no orbit takes place.
    view_scale = 1;
    EXPECT_EQ(apparent_size_factor(), 1.0f) << "far off the planet is small";
    view_scale = saved_scale;
    clear_scene_objects();
}

}  // namespace

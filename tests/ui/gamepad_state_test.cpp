/*
 * These tests cover how a gamepad_state is built and read: fill_gamepad_defaults seeds axis
 * sources, keys and curve powers, and button indices and keys, from global_settings.
 * read_gamepad_state then merges held keys and an optional joystick_reading into each axis value
 * and each button's down and changed flags. Each test sets keys or device fields, reads once or
 * twice, and checks the result. The fixture restores global_settings and clears keys after every
 * test, so no setting or press carries into the next one.
 */
#include "ui/gamepad_state.h"

#include <gtest/gtest.h>

#include "formats/settings.h"
#include "platform/keycodes.h"

namespace {

class GamepadState : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = global_settings;
        clear_keys();
        fill_gamepad_defaults(state);
    }
    void TearDown() override {
        clear_keys();
        global_settings = saved;
    }
    static void clear_keys() {
        release_all_keys();
        // After release_all_keys, each key code from 1 to 255 is queried once, so any press
        // recorded earlier has been read off before the test starts.
        for (int key = 1; key < 256; ++key) key_pressed_since_last_query(key);
    }
    kvl_settings saved;
    gamepad_state state;
    joystick_reading device;
};

TEST_F(GamepadState, StickThroughDeadZoneAndCurve) {
    struct row {
        int raw;
        float power;
        int expected;
    };
    // The rows map a raw reading to a value through a dead zone of 300 and a curve. Readings up to
    // 300 give 0, and readings past ±1000 also give 0. Traced: 650 at power 2 gives
    // ((650-300)/700)^2 * 1000 = 0.5^2 * 1000 = 250. 500 at power 1.5 gives (200/700)^1.5 * 1000,
    // about 152.
    for (row r : {row{299, 1, 0}, row{300, 1, 0}, row{1000, 1, 1000}, row{650, 2, 250}, row{-650, 2, -250},
                  row{-1000, 1, -1000}, row{1001, 1, 0}, row{-1001, 1, 0}, row{500, 1.5f, 152}}) {
        state.axes[axis_x].power = r.power;
        device.axes[0] = r.raw;
        // The state carries over between rows. Only the power and axis 0 change per row.
        read_gamepad_state(state, &device, true);
        EXPECT_EQ(state.axes[axis_x].value, r.expected) << r.raw << " power " << r.power;
    }
}

TEST_F(GamepadState, DefaultsFollowTheSettings) {
    global_settings.joystick.axis[axis_x] = 3;
    global_settings.joystick.button[btn_tri] = 40;
    global_settings.joystick.power_index = 2;
    fill_gamepad_defaults(state);
    EXPECT_EQ(state.axes[axis_x].source, 3);
    EXPECT_EQ(state.axes[axis_rz].key_neg, vk_prior);
    EXPECT_FLOAT_EQ(state.axes[axis_z].power, 2);
    EXPECT_EQ(state.buttons[btn_crs].key, 'Z');
    EXPECT_EQ(state.buttons[btn_left].key, 'L');
    // Source 3 is lZ, the fourth value of a reading.
    device.axes[3] = 1000;
    read_gamepad_state(state, &device, true);
    EXPECT_EQ(state.axes[axis_x].value, 1000);
}

TEST_F(GamepadState, KeysBeatTheStickAndNegativeKeyWins) {
    device.axes[0] = 1000;
    // Left and right are both held while the stick reads +1000. The key result replaces the stick,
    // and when both directions are held the negative key wins.
    set_key_down(vk_left, true);
    set_key_down(vk_right, true);
    read_gamepad_state(state, &device, true);
    EXPECT_EQ(state.axes[axis_x].value, -1000);
    EXPECT_TRUE(state.axes[axis_x].changed) << "a fresh press";
    read_gamepad_state(state, &device, true);
    EXPECT_FALSE(state.axes[axis_x].changed) << "held";
}

TEST_F(GamepadState, CtrlBlocksButtonKeysNotAxisKeys) {
    set_key_down(vk_lcontrol, true);
    set_key_down('S', true);
    set_key_down('O', true);
    read_gamepad_state(state, nullptr, true);
    EXPECT_FALSE(state.buttons[btn_tri].down);
    EXPECT_EQ(state.axes[axis_z].value, -1000);
    set_key_down(vk_lcontrol, false);
    read_gamepad_state(state, nullptr, true);
    EXPECT_TRUE(state.buttons[btn_tri].down);
}

TEST_F(GamepadState, ButtonChangedForFreshPressHeldAndDevice) {
    set_key_down('X', true);
    read_gamepad_state(state, nullptr, true);
    EXPECT_TRUE(state.buttons[btn_cir].down && state.buttons[btn_cir].changed);
    read_gamepad_state(state, nullptr, true);
    EXPECT_TRUE(state.buttons[btn_cir].down);
    EXPECT_FALSE(state.buttons[btn_cir].changed);

    // A device button with its 0x80 bit set counts as down. Device button 2 is btn_crs under the
    // defaults.
    device.buttons[2] = 0x80;
    read_gamepad_state(state, &device, true);
    EXPECT_TRUE(state.buttons[btn_crs].down && state.buttons[btn_crs].changed);
    read_gamepad_state(state, &device, true);
    EXPECT_FALSE(state.buttons[btn_crs].changed);
    device.buttons[2] = 0;
    read_gamepad_state(state, &device, true);
    // Clearing the bit gives a release, which sets changed as a press does.
    EXPECT_TRUE(!state.buttons[btn_crs].down && state.buttons[btn_crs].changed) << "a release is a change";
}

TEST_F(GamepadState, ButtonsOutsideTheDeviceAreNeverPressed) {
    // Every device button is set, so only the index checks can keep a button up. Index 40, index
    // -1, and any index at or past button_count (8 here) all read as not down.
    for (auto& b : device.buttons) b = 0x80;
    device.button_count = 8;
    state.buttons[btn_tri].index = 40;
    state.buttons[btn_cir].index = -1;
    read_gamepad_state(state, &device, true);
    EXPECT_FALSE(state.buttons[btn_tri].down);
    EXPECT_FALSE(state.buttons[btn_cir].down);
    EXPECT_TRUE(state.buttons[btn_r1].down) << "index 7";
    EXPECT_FALSE(state.buttons[btn_start].down) << "index 8, past the device's eight buttons";
}

TEST_F(GamepadState, DisabledReadsNothing) {
    set_key_down('S', true);
    set_key_down(vk_up, true);
    device.axes[1] = 1000;
    device.buttons[0] = 1;
    // With false as the third argument, neither the held keys nor the device reach the state.
    read_gamepad_state(state, &device, false);
    EXPECT_FALSE(state.buttons[btn_tri].down);
    EXPECT_EQ(state.axes[axis_y].value, 0);
}

TEST_F(GamepadState, StartUpFillsTheGlobalState) {
    global_settings.joystick.button[btn_sqr] = 9;
    // This test works on the global gamepad rather than the fixture's state.
    init_joystick_defaults();
    EXPECT_EQ(gamepad.buttons[btn_sqr].index, 9);
    EXPECT_EQ(gamepad.buttons[btn_sqr].key, 'A');
}

}  // namespace

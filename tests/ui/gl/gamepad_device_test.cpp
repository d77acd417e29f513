// The gamepad through the platform's device: an SDL virtual joystick stands in for a real one. SDL
// leaves a D-Bus allocation behind when a session bus is found, hence the GL tests, without leak checks.
#include <SDL.h>
#include <gtest/gtest.h>

#include "formats/modes.h"
#include "platform/gamepad.h"
#include "support/command_effects.h"
#include "ui/gamepad_handlers.h"
#include "ui/gamepad_state.h"

namespace {

class GamepadDevice : public command_engine_test {
  protected:
    void SetUp() override {
        command_engine_test::SetUp();
        if (!gamepad_init()) GTEST_SKIP() << "no joystick subsystem";
        fill_gamepad_defaults(state);
        plug();
    }
    void TearDown() override {
        unplug();
        gamepad_release();
        command_engine_test::TearDown();
    }
    void plug() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        device_index = index;
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
    }
    void unplug() {
        if (stick) SDL_JoystickClose(stick);
        if (device_index >= 0) SDL_JoystickDetachVirtual(device_index);
        stick = nullptr;
        device_index = -1;
    }
    // One poll as the tick makes it.
    void poll() {
        joystick_reading reading;
        const bool read = gamepad_read(reading);
        read_gamepad_state(state, read ? &reading : nullptr, true);
    }
    gamepad_state state;
    SDL_Joystick* stick = nullptr;
    int device_index = -1;
};

// Half deflection is 500 of 1000, which the dead zone of 300 turns into (500 - 300) / 700 of 1000.
TEST_F(GamepadDevice, HalfDeflectionReadsThroughTheDeadZoneCurve) {
    SDL_JoystickSetVirtualAxis(stick, 0, 16384);
    SDL_JoystickSetVirtualAxis(stick, 1, -32768);
    poll();
    EXPECT_EQ(state.axes[axis_x].value, 285);
    EXPECT_TRUE(state.axes[axis_x].changed);
    EXPECT_EQ(state.axes[axis_y].value, -1000);
}

// The device's button 2 is CRS, which leaves the blackout sub-mode; a button mapped past the
// device's sixteen never presses.
TEST_F(GamepadDevice, ButtonsPressTheHandlersButtons) {
    state.buttons[btn_tri].index = 20;
    SDL_JoystickSetVirtualButton(stick, 2, 1);
    poll();
    EXPECT_TRUE(pressed(state.buttons[btn_crs]));
    EXPECT_FALSE(state.buttons[btn_tri].down);
    mode_array[MODE_SUBMODE] = SUBMODE_BLACKOUT;
    EXPECT_TRUE(run_submode_handler(SUBMODE_BLACKOUT, state));
    EXPECT_EQ(get_mode(MODE_SUBMODE), SUBMODE_NORMAL);
    poll();
    EXPECT_TRUE(state.buttons[btn_crs].down);
    EXPECT_FALSE(state.buttons[btn_crs].changed) << "held, not pressed again";
}

TEST_F(GamepadDevice, UnpluggingMidRunReadsNothingAndAReturningDeviceIsReadAgain) {
    SDL_JoystickSetVirtualButton(stick, 1, 1);
    poll();
    EXPECT_TRUE(state.buttons[btn_cir].down);
    unplug();
    joystick_reading reading;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(gamepad_read(reading));
    poll();
    EXPECT_FALSE(state.buttons[btn_cir].down);
    plug();
    SDL_JoystickSetVirtualButton(stick, 3, 1);
    poll();
    EXPECT_TRUE(state.buttons[btn_sqr].down);
}

}  // namespace

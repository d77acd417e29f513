/*
 * Builds the gamepad state on each poll. Every value is first saved as prev and cleared; then the
 * mapped keys fill the axes and buttons, and the device fills only what the keys left empty. The
 * device's axis values pass through a dead zone and a power curve. fill_gamepad_defaults must run
 * before polling so that each axis and button has its keys, its device source and its power.
 */
#include "ui/gamepad_state.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "formats/settings.h"
#include "platform/keycodes.h"

gamepad_state gamepad;

namespace {

// Character i is the key of button i, in gamepad_button_id order; there are exactly
// gamepad_button_count characters.
constexpr const char* button_keys = "SXZA1234WQ56URDL";
// The negative and positive keys of each axis, in gamepad_axis_id order.
constexpr int axis_keys[gamepad_axis_count][2] = {
    {vk_left, vk_right}, {vk_up, vk_down}, {vk_prior, vk_next}, {'O', 'P'}};

void begin_poll(gamepad_state& state) {
    for (auto& axis : state.axes) {
        // prev keeps the last poll, which lets the device reading detect a fresh move or press.
        axis.prev = axis.value;
        axis.value = 0;
    }
    for (auto& button : state.buttons) {
        button.prev = button.down;
        button.down = false;
    }
}

// The negative key is asked first, so holding both ends gives the negative end.
void read_axis_keys(gamepad_state& state) {
    for (auto& axis : state.axes) {
        for (auto [key, value] :
             {std::pair{axis.key_neg, axis.value_neg}, std::pair{axis.key_pos, axis.value_pos}}) {
            if (key == 0 || !key_is_down(key)) continue;
            // For keys, changed comes from the key's own press record, not from prev.
            axis.changed = key_pressed_since_last_query(key);
            axis.value = value;
            break;
        }
    }
}

// With Ctrl held the letters and digits belong to the keyboard shortcuts instead.
void read_button_keys(gamepad_state& state) {
    if (key_is_down(vk_control)) return;
    for (auto& button : state.buttons) {
        if (button.key == 0 || !key_is_down(button.key)) continue;
        button.changed = key_pressed_since_last_query(button.key);
        button.down = true;
    }
}

void read_device(gamepad_state& state, const joystick_reading& device) {
    for (auto& axis : state.axes) {
        // The device skips an axis a key has already set, and any axis whose source is outside
        // 0..3.
        if (axis.value != 0 || axis.source < 0 || axis.source > 3) continue;
        int v = axis_curve(axis, device.axes[axis.source]);
        if (v == 0) continue;
        axis.value = v;
        // A device move counts as fresh only when the axis was centred on the last poll.
        axis.changed = axis.prev == 0;
    }
    // At most 32 device buttons are read, and a negative count reads none.
    int count = std::clamp(device.button_count, 0, 32);
    for (auto& button : state.buttons) {
        if (button.down) continue;
        // A button already held by its key keeps its key reading; an index out of range leaves the
        // button up.
        button.down = button.index >= 0 && button.index < count && device.buttons[button.index] != 0;
        button.changed = button.down != button.prev;
    }
}

}  // namespace

int axis_curve(const gamepad_axis& axis, int raw) {
    int m = std::abs(raw);
    // The result is 0 below the dead zone, above max, or when max is not above dead_zone.
    if (m < axis.dead_zone || m > axis.max || axis.max <= axis.dead_zone) return 0;
    // For example, with dead_zone 300, max 1000, power 2 and raw -650: t = 0.5, p = 0.25, v = 250,
    // and the result is -250.
    float t = float(m - axis.dead_zone) / float(axis.max - axis.dead_zone);
    float p = float(std::pow(double(t), double(axis.power)));
    int v = std::min(int(float(axis.max) * p), axis.max);
    return raw < 0 ? -v : v;
}

void fill_gamepad_defaults(gamepad_state& state) {
    const auto& joystick = global_settings.joystick;
    for (int i = 0; i < gamepad_axis_count; ++i) {
        state.axes[i] = gamepad_axis{.source = joystick.axis[i],
                                     .key_neg = axis_keys[i][0],
                                     .key_pos = axis_keys[i][1],
                                     .power = joystick.power_index};
    }
    for (int i = 0; i < gamepad_button_count; ++i) {
        state.buttons[i] = gamepad_button{.index = joystick.button[i], .key = button_keys[i]};
    }
}

void read_gamepad_state(gamepad_state& state, const joystick_reading* device, bool enabled) {
    begin_poll(state);
    // Even when disabled the poll still clears the state, so every button reads up and every axis
    // centred.
    if (!enabled) return;
    read_axis_keys(state);
    read_button_keys(state);
    if (device) read_device(state, *device);
}

void init_joystick_defaults() {
    fill_gamepad_defaults(gamepad);
}

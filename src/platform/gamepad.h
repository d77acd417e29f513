#pragma once
// The first attached game controller (or plain joystick), read as one state of four axes and 32
// buttons. A device that goes away is closed; the next read opens one that is plugged in again.
// Any thread; reads are serialised with the event pump.
#include <cstdint>

// One successful read: the axes by source (0 the left stick's x, 1 its y, 2 the right stick's y,
// 3 its x; raw axes 0, 1, 3, 2 for a device without a controller mapping) in -1000..1000, and the raw
// buttons by number; buttons at or past button_count are never pressed.
struct joystick_reading {
    int32_t axes[4] = {0, 0, 0, 0};
    uint8_t buttons[32] = {};
    int button_count = 32;
};

// The joystick subsystem started; false when the platform has none. Repeated calls do nothing.
bool gamepad_init();
// The device closed and the subsystem stopped.
void gamepad_release();
// Whether the subsystem runs (a device may still be missing).
bool gamepad_system_available();
// Whether a device is open: the about box tells it.
bool joystick_available();
// False, leaving `out` alone, when no device is attached or it could not be read; never waits.
bool gamepad_read(joystick_reading& out);
// An SDL raw axis value (-32768..32767) as -1000..1000.
int32_t scaled_axis(int raw);

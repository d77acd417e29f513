#pragma once
// The gamepad and the keys mapped onto it, read as one device of four axes and sixteen buttons.
// Written only by the timer thread after start-up.
#include <cstdint>

#include "platform/gamepad.h"

struct gamepad_axis {
    int value = 0;  // -1000..1000, 0 centred
    int prev = 0;
    bool changed = false;
    int source = -1;  // 0 lX, 1 lY, 2 lRz, 3 lZ; anything else leaves the axis to its keys
    int dead_zone = 300;
    int max = 1000;
    int key_neg = 0, key_pos = 0;
    int value_neg = -1000, value_pos = 1000;
    float power = 1;
};

// A press is down && changed, a held button is down.
struct gamepad_button {
    bool down = false;
    bool prev = false;
    bool changed = false;
    int index = -1;  // raw button number of the device, 0..31
    int key = 0;
};

enum gamepad_axis_id { axis_x, axis_y, axis_rz, axis_z, gamepad_axis_count };
enum gamepad_button_id {
    btn_tri,
    btn_cir,
    btn_crs,
    btn_sqr,
    btn_l2,
    btn_r2,
    btn_l1,
    btn_r1,
    btn_start,
    btn_select,
    btn_l3,
    btn_r3,
    btn_up,
    btn_right,
    btn_down,
    btn_left,
    gamepad_button_count
};

struct gamepad_state {
    gamepad_axis axes[gamepad_axis_count];
    gamepad_button buttons[gamepad_button_count];
};

extern gamepad_state gamepad;

// The state's axes and buttons from the key table and the settings (source, index, power).
void fill_gamepad_defaults(gamepad_state& state);
// One poll: the mapped keys first, then the device where no key acted. device is null when there is
// none or it could not be read this tick; enabled false reads nothing.
void read_gamepad_state(gamepad_state& state, const joystick_reading* device, bool enabled);
// The stick's value through the dead zone and the response curve; 0 outside dead_zone..max.
int axis_curve(const gamepad_axis& axis, int raw);

void init_joystick_defaults();

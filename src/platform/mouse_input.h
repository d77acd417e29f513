#pragma once
// Mouse buttons and the wheel in Win32 form: key-state flags, double clicks made the Windows way and
// wheel steps of 120.
#include <cstdint>

#include "platform/messages.h"

enum class mouse_button { left, right, middle };

constexpr int wheel_step = 120;
constexpr uint32_t double_click_time_ms = 500;
// A second press counts as a double click only this close to the first (Windows' 4 x 4 box).
constexpr int double_click_distance = 2;

// Button state between messages and the press that may start a double click. One per pump.
struct mouse_input_state {
    int buttons_down = 0;  // mk_lbutton | mk_rbutton | mk_mbutton
    bool armed = false;    // the last press may be the first of a double click
    mouse_button armed_button = mouse_button::left;
    uint32_t armed_time_ms = 0;
    int armed_x = 0, armed_y = 0;
};

// The flags of a mouse message: buttons held, Shift and Ctrl from the key-state table.
int mouse_key_flags(const mouse_input_state& state);

// One press or release as its message. A second press of the same button within the double-click
// time and distance becomes a double click in place of a button down, so Windows' order results:
// down, up, double click, up; a third press starts over with a button down.
message mouse_button_message(mouse_input_state& state, mouse_button button, bool pressed, uint32_t time_ms,
                             int x, int y);

// wparam of a wheel message: the signed delta (steps x 120) in the high word, the flags in the low word.
uintptr_t wheel_wparam(int steps, int flags);
int wheel_delta(uintptr_t wparam);
int wparam_key_flags(uintptr_t wparam);

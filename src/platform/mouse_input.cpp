/*
 * Turns button presses and releases into Win32-style mouse messages, and packs or unpacks the
 * wheel delta and key flags of a wheel message's wparam. The held buttons and the press that may
 * begin a double click live in a mouse_input_state that the caller passes to every call.
 */
#include "platform/mouse_input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/keycodes.h"

namespace {

int button_flag(mouse_button button) {
    switch (button) {
    case mouse_button::left:
        return mk_lbutton;
    case mouse_button::right:
        return mk_rbutton;
    case mouse_button::middle:
        return mk_mbutton;
    }
    return 0;
}

message_kind button_kind(mouse_button button, bool pressed, bool double_click) {
    static constexpr message_kind kinds[3][3] = {
        {message_kind::left_button_up, message_kind::left_button_down,
         message_kind::left_button_double_click},
        {message_kind::right_button_up, message_kind::right_button_down,
         message_kind::right_button_double_click},
        {message_kind::middle_button_up, message_kind::middle_button_down,
         message_kind::middle_button_double_click},
    };
    // Rows follow mouse_button's order (left, right, middle); columns are release, press, and a
    // press that completes a double click.
    return kinds[int(button)][!pressed ? 0 : double_click ? 2 : 1];
}

bool completes_double_click(const mouse_input_state& state, mouse_button button, uint32_t time_ms, int x,
                            int y) {
    // The unsigned subtraction keeps the time test right across a clock wrap: armed at 1000 ms, a
    // press at 1400 gives 400, which is within 500. The position must lie within 2 pixels of the
    // first press on each axis.
    return state.armed && state.armed_button == button &&
           time_ms - state.armed_time_ms <= double_click_time_ms &&
           std::abs(x - state.armed_x) <= double_click_distance &&
           std::abs(y - state.armed_y) <= double_click_distance;
}

}  // namespace

int mouse_key_flags(const mouse_input_state& state) {
    return state.buttons_down | (key_is_down(vk_shift) ? mk_shift : 0) |
           (key_is_down(vk_control) ? mk_control : 0);
}

message mouse_button_message(mouse_input_state& state, mouse_button button, bool pressed, uint32_t time_ms,
                             int x, int y) {
    bool double_click = false;
    if (pressed) {
        double_click = completes_double_click(state, button, time_ms, x, y);
        state.armed = !double_click;
        state.armed_button = button;
        state.armed_time_ms = time_ms;
        state.armed_x = x;
        state.armed_y = y;
        state.buttons_down |= button_flag(button);
    } else {
        state.buttons_down &= ~button_flag(button);
    }
    // buttons_down was changed above, so a down message's flags include its own button and an up
    // message's leave it out.
    message m;
    m.kind = button_kind(button, pressed, double_click);
    m.wparam = uintptr_t(mouse_key_flags(state));
    m.x = x;
    m.y = y;
    return m;
}

// Clamping to 273 steps keeps 273 x 120 = 32760 within int16. One step down gives -120, which is
// stored as 0xFF88 in the high word and which wheel_delta turns back into -120.
uintptr_t wheel_wparam(int steps, int flags) {
    const int delta = std::clamp(steps, -273, 273) * wheel_step;  // stays inside the signed high word
    return (uintptr_t(uint16_t(int16_t(delta))) << 16) | uintptr_t(uint16_t(flags));
}

int wheel_delta(uintptr_t wparam) {
    return int16_t(uint16_t(wparam >> 16));
}

int wparam_key_flags(uintptr_t wparam) {
    return int(wparam & 0xFFFF);
}

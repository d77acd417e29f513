/*
 * Checks how mouse_button_message turns button events into Windows-style messages.
 * mouse_input_state remembers the last press, so a second press of the same button soon and near
 * enough becomes a double click. wparam carries the held buttons plus Shift and Ctrl from the
 * shared key table. The wheel helpers pack a delta in steps of 120, together with those flags,
 * into one wparam.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/keycodes.h"
#include "platform/mouse_input.h"

namespace {

struct button_event {
    mouse_button button;
    bool pressed;
    // Milliseconds on a 32-bit clock that may wrap.
    uint32_t time_ms;
    int x, y;
    message_kind expected;
};

struct click_case {
    const char* name;
    std::vector<button_event> events;
};

using K = message_kind;
constexpr auto L = mouse_button::left;
constexpr auto R = mouse_button::right;

// A press 500 ms after the first press, counted across the wrap, still doubles, while one 501 ms
// later does not. A move of 2 pixels on each axis doubles, while 3 does not. After a double click,
// the next press is a plain down again.
const click_case click_cases[] = {
    {"double click in Windows order",
     {{L, true, 0, 10, 10, K::left_button_down},
      {L, false, 60, 10, 10, K::left_button_up},
      {L, true, 120, 10, 10, K::left_button_double_click},
      {L, false, 180, 10, 10, K::left_button_up}}},
    {"a third press starts over",
     {{L, true, 0, 10, 10, K::left_button_down},
      {L, false, 50, 10, 10, K::left_button_up},
      {L, true, 100, 10, 10, K::left_button_double_click},
      {L, false, 150, 10, 10, K::left_button_up},
      {L, true, 200, 10, 10, K::left_button_down},
      {L, false, 250, 10, 10, K::left_button_up},
      {L, true, 300, 10, 10, K::left_button_double_click}}},
    {"too slow",
     {{L, true, 0, 10, 10, K::left_button_down},
      {L, false, 100, 10, 10, K::left_button_up},
      {L, true, 501, 10, 10, K::left_button_down}}},
    {"just in time, across the clock's wrap",
     {{L, true, 0xFFFFFF00u, 10, 10, K::left_button_down},
      {L, false, 0xFFFFFF80u, 10, 10, K::left_button_up},
      {L, true, 0x000000F4u, 12, 8, K::left_button_double_click}}},
    {"moved too far",
     {{L, true, 0, 10, 10, K::left_button_down},
      {L, false, 50, 10, 10, K::left_button_up},
      {L, true, 100, 13, 10, K::left_button_down}}},
    {"another button in between",
     {{L, true, 0, 10, 10, K::left_button_down},
      {L, false, 50, 10, 10, K::left_button_up},
      {R, true, 100, 10, 10, K::right_button_down},
      {R, false, 150, 10, 10, K::right_button_up},
      {L, true, 200, 10, 10, K::left_button_down}}},
    {"right and middle buttons",
     {{R, true, 0, 0, 0, K::right_button_down},
      {R, false, 10, 0, 0, K::right_button_up},
      {R, true, 20, 0, 0, K::right_button_double_click},
      {mouse_button::middle, true, 30, 0, 0, K::middle_button_down},
      {mouse_button::middle, false, 40, 0, 0, K::middle_button_up}}},
};

TEST(MouseButtons, DoubleClicksComeTheWindowsWay) {
    for (const click_case& c : click_cases) {
        // A fresh state for each case, so no case sees another case's last click.
        mouse_input_state state;
        for (size_t i = 0; i < c.events.size(); ++i) {
            const button_event& e = c.events[i];
            const message m = mouse_button_message(state, e.button, e.pressed, e.time_ms, e.x, e.y);
            EXPECT_EQ(m.kind, e.expected) << c.name << ", event " << i;
        }
    }
}

TEST(MouseButtons, FlagsShowButtonsAndModifiersAfterTheEvent) {
    release_all_keys();
    mouse_input_state state;
    EXPECT_EQ(mouse_button_message(state, L, true, 0, 0, 0).wparam, uintptr_t(mk_lbutton));
    // The right press comes long after the left, and its flags include the left button still held.
    EXPECT_EQ(mouse_button_message(state, R, true, 900, 0, 0).wparam, uintptr_t(mk_lbutton | mk_rbutton));
    set_key_down(vk_lshift, true);
    set_key_down(vk_rcontrol, true);
    // Releasing left leaves right held; Shift and Ctrl come from the key table, with either side
    // counting.
    EXPECT_EQ(mouse_button_message(state, L, false, 950, 0, 0).wparam,
              uintptr_t(mk_rbutton | mk_shift | mk_control));
    release_all_keys();
    EXPECT_EQ(mouse_key_flags(state), mk_rbutton);
}

// A drag that leaves the window to the left or top keeps its sign.
TEST(MouseButtons, CoordinatesStaySigned) {
    mouse_input_state state;
    const message m = mouse_button_message(state, L, false, 0, -5, -70000);
    EXPECT_EQ(m.x, -5);
    EXPECT_EQ(m.y, -70000);
}

TEST(MouseWheel, StepsOf120WithFlags) {
    struct {
        int steps, flags, delta;
    } cases[] = {
        {1, 0, 120},          {-1, mk_control, -120}, {3, mk_shift | mk_lbutton, 360}, {-2, mk_mbutton, -240},
        {1000, 0, 273 * 120}, {-1000, 0, -273 * 120}};
    for (const auto& c : cases) {
        const uintptr_t wparam = wheel_wparam(c.steps, c.flags);
        EXPECT_EQ(wheel_delta(wparam), c.delta) << c.steps;
        EXPECT_EQ(wparam_key_flags(wparam), c.flags) << c.steps;
    }
    // The delta sits in the high 16 bits, -120 as 0xFF88, and the flags sit in the low 16 bits.
    EXPECT_EQ(wheel_wparam(-1, mk_control), uintptr_t(0xFF880008u));
}

}  // namespace

/*
 * Turns SDL key events into Windows virtual-key values, and keeps a 256-slot table of key states
 * that other threads can read. Translation checks a letter keycode first, then a list of scancode
 * ranges. Each state slot holds a down bit and a pressed bit. set_key_down sets the pressed bit
 * only when a key goes from up to down. key_pressed_since_last_query reads and clears that bit in
 * one atomic step. The generic Shift, Control and Alt codes are never stored; queries on them
 * combine the two sided keys.
 */
#include "platform/keycodes.h"

#include <SDL.h>

#include <array>
#include <atomic>

namespace {

// A run of consecutive scancodes that maps onto consecutive virtual keys.
struct key_range {
    // Both bounds are inclusive, and each scancode maps to first_virtual_key plus its offset:
    // SDL_SCANCODE_F24 is SDL_SCANCODE_F13 + 11, so it becomes vk_f1 + 12 + 11 = 0x87.
    int first_scancode, last_scancode, first_virtual_key;
};

// Searched in order, and the first range that holds the scancode wins. The digits take two rows
// because SDL numbers the keys 1..9 and then 0, while virtual keys run '0'..'9'. So SDL_SCANCODE_3
// maps to vk_0 + 1 + 2 = '3'. Keypad Enter shares vk_return with Return.
constexpr key_range key_table[] = {
    {SDL_SCANCODE_A, SDL_SCANCODE_Z, vk_a},
    {SDL_SCANCODE_1, SDL_SCANCODE_9, vk_0 + 1},
    {SDL_SCANCODE_0, SDL_SCANCODE_0, vk_0},
    {SDL_SCANCODE_RETURN, SDL_SCANCODE_RETURN, vk_return},
    {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE, vk_escape},
    {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_BACKSPACE, vk_back},
    {SDL_SCANCODE_TAB, SDL_SCANCODE_TAB, vk_tab},
    {SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, vk_space},
    {SDL_SCANCODE_MINUS, SDL_SCANCODE_MINUS, vk_oem_minus},
    {SDL_SCANCODE_EQUALS, SDL_SCANCODE_EQUALS, vk_oem_plus},
    {SDL_SCANCODE_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, vk_oem_4},
    {SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, vk_oem_6},
    {SDL_SCANCODE_BACKSLASH, SDL_SCANCODE_BACKSLASH, vk_oem_5},
    {SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_SEMICOLON, vk_oem_1},
    {SDL_SCANCODE_APOSTROPHE, SDL_SCANCODE_APOSTROPHE, vk_oem_7},
    {SDL_SCANCODE_GRAVE, SDL_SCANCODE_GRAVE, vk_oem_3},
    {SDL_SCANCODE_COMMA, SDL_SCANCODE_COMMA, vk_oem_comma},
    {SDL_SCANCODE_PERIOD, SDL_SCANCODE_PERIOD, vk_oem_period},
    {SDL_SCANCODE_SLASH, SDL_SCANCODE_SLASH, vk_oem_2},
    {SDL_SCANCODE_NONUSBACKSLASH, SDL_SCANCODE_NONUSBACKSLASH, vk_oem_102},
    {SDL_SCANCODE_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, vk_capital},
    {SDL_SCANCODE_F1, SDL_SCANCODE_F12, vk_f1},
    {SDL_SCANCODE_F13, SDL_SCANCODE_F24, vk_f1 + 12},
    {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, vk_snapshot},
    {SDL_SCANCODE_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, vk_scroll},
    {SDL_SCANCODE_PAUSE, SDL_SCANCODE_PAUSE, vk_pause},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_INSERT, vk_insert},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_HOME, vk_home},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEUP, vk_prior},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_DELETE, vk_delete},
    {SDL_SCANCODE_END, SDL_SCANCODE_END, vk_end},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, vk_next},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_RIGHT, vk_right},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_LEFT, vk_left},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_DOWN, vk_down},
    {SDL_SCANCODE_UP, SDL_SCANCODE_UP, vk_up},
    {SDL_SCANCODE_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, vk_numlock},
    {SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, vk_divide},
    {SDL_SCANCODE_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, vk_multiply},
    {SDL_SCANCODE_KP_MINUS, SDL_SCANCODE_KP_MINUS, vk_subtract},
    {SDL_SCANCODE_KP_PLUS, SDL_SCANCODE_KP_PLUS, vk_add},
    {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk_return},
    {SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_9, vk_numpad0 + 1},
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_KP_0, vk_numpad0},
    {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, vk_decimal},
    {SDL_SCANCODE_APPLICATION, SDL_SCANCODE_APPLICATION, vk_apps},
    {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LCTRL, vk_lcontrol},
    {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_LSHIFT, vk_lshift},
    {SDL_SCANCODE_LALT, SDL_SCANCODE_LALT, vk_lmenu},
    {SDL_SCANCODE_LGUI, SDL_SCANCODE_LGUI, vk_lwin},
    {SDL_SCANCODE_RCTRL, SDL_SCANCODE_RCTRL, vk_rcontrol},
    {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_RSHIFT, vk_rshift},
    {SDL_SCANCODE_RALT, SDL_SCANCODE_RALT, vk_rmenu},
    {SDL_SCANCODE_RGUI, SDL_SCANCODE_RGUI, vk_rwin},
};

// The key is held now.
constexpr uint8_t state_down = 1;
// The key went down since the last pressed query; the pump sets this bit and the query clears it.
constexpr uint8_t state_pressed = 2;

// Indexed directly by virtual key and zero-initialised, so every key starts up. The slots are
// atomic because the pump writes them while other threads read.
std::array<std::atomic<uint8_t>, 256> key_states{};

// Zero is the "no key" result of the translation, so it is excluded. Values of 256 or more would
// index past key_states.
bool in_table(int virtual_key) {
    return virtual_key > 0 && virtual_key < 256;
}

}  // namespace

int virtual_key_from_scancode(int scancode, int keycode) {
    // A lower-case letter keycode decides alone, whatever the scancode: keycode 'q' gives vk_a +
    // 16 = 'Q'.
    if (keycode >= 'a' && keycode <= 'z') return vk_a + (keycode - 'a');
    for (const key_range& r : key_table)
        if (scancode >= r.first_scancode && scancode <= r.last_scancode)
            return r.first_virtual_key + (scancode - r.first_scancode);
    // Neither a letter keycode nor any range matched.
    return 0;
}

int message_virtual_key(int virtual_key) {
    switch (virtual_key) {
    case vk_lshift:
    case vk_rshift:
        return vk_shift;
    case vk_lcontrol:
    case vk_rcontrol:
        return vk_control;
    case vk_lmenu:
    case vk_rmenu:
        return vk_menu;
    default:
        return virtual_key;
    }
}

void set_key_down(int virtual_key, bool down) {
    if (!in_table(virtual_key)) return;
    // The key repeat of a held key is no fresh press.
    if (down) {
        // fetch_or returns the old bits. The pressed bit is set only when the down bit was clear
        // before, so repeats of a held key leave it untouched.
        if (!(key_states[virtual_key].fetch_or(state_down) & state_down))
            key_states[virtual_key].fetch_or(state_pressed);
    } else
        key_states[virtual_key].fetch_and(uint8_t(~state_down));
}

bool key_is_down(int virtual_key) {
    switch (virtual_key) {
    case vk_shift:
        return key_is_down(vk_lshift) || key_is_down(vk_rshift);
    case vk_control:
        return key_is_down(vk_lcontrol) || key_is_down(vk_rcontrol);
    case vk_menu:
        return key_is_down(vk_lmenu) || key_is_down(vk_rmenu);
    default:
        // Sided and other keys read their own slot; out-of-range values read as up.
        return in_table(virtual_key) && (key_states[virtual_key].load() & state_down) != 0;
    }
}

bool key_pressed_since_last_query(int virtual_key) {
    switch (virtual_key) {
    case vk_shift:
        // Bitwise | rather than || so both sides are queried and both pressed bits cleared. With
        // ||, a left press would leave the right side's bit for the next query.
        return key_pressed_since_last_query(vk_lshift) | key_pressed_since_last_query(vk_rshift);
    case vk_control:
        return key_pressed_since_last_query(vk_lcontrol) | key_pressed_since_last_query(vk_rcontrol);
    case vk_menu:
        return key_pressed_since_last_query(vk_lmenu) | key_pressed_since_last_query(vk_rmenu);
    default:
        // fetch_and clears the pressed bit and returns the old bits in one atomic step. A press
        // the pump records at the same moment is either returned now or kept for the next query,
        // never lost.
        return in_table(virtual_key) &&
               (key_states[virtual_key].fetch_and(uint8_t(~state_pressed)) & state_pressed) != 0;
    }
}

bool any_key_down() {
    for (const std::atomic<uint8_t>& state : key_states)
        if (state.load() & state_down) return true;
    return false;
}

// Only the down bits are cleared. Pressed bits stay until each key is queried.
void release_all_keys() {
    for (std::atomic<uint8_t>& state : key_states) state.fetch_and(uint8_t(~state_down));
}

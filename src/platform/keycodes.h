#pragma once
// Key and mouse codes in the Windows values that settings and key bindings store. The pump
// translates every SDL key through one table into these; the key-state table answers "is this key
// down" for the timer thread.
#include <cstdint>

constexpr int vk_back = 0x08;
constexpr int vk_tab = 0x09;
constexpr int vk_return = 0x0D;
constexpr int vk_shift = 0x10;
constexpr int vk_control = 0x11;
constexpr int vk_menu = 0x12;  // Alt
constexpr int vk_pause = 0x13;
constexpr int vk_capital = 0x14;
constexpr int vk_escape = 0x1B;
constexpr int vk_space = 0x20;
constexpr int vk_prior = 0x21;  // Page Up
constexpr int vk_next = 0x22;   // Page Down
constexpr int vk_end = 0x23;
constexpr int vk_home = 0x24;
constexpr int vk_left = 0x25;
constexpr int vk_up = 0x26;
constexpr int vk_right = 0x27;
constexpr int vk_down = 0x28;
constexpr int vk_snapshot = 0x2C;
constexpr int vk_insert = 0x2D;
constexpr int vk_delete = 0x2E;
constexpr int vk_0 = 0x30;  // digits are their characters, '0' .. '9'
constexpr int vk_a = 0x41;  // letters are their upper-case characters, 'A' .. 'Z'
constexpr int vk_lwin = 0x5B;
constexpr int vk_rwin = 0x5C;
constexpr int vk_apps = 0x5D;
constexpr int vk_numpad0 = 0x60;
constexpr int vk_multiply = 0x6A;
constexpr int vk_add = 0x6B;
constexpr int vk_subtract = 0x6D;
constexpr int vk_decimal = 0x6E;
constexpr int vk_divide = 0x6F;
constexpr int vk_f1 = 0x70;  // F1 .. F24 are 0x70 .. 0x87
constexpr int vk_numlock = 0x90;
constexpr int vk_scroll = 0x91;
constexpr int vk_lshift = 0xA0;
constexpr int vk_rshift = 0xA1;
constexpr int vk_lcontrol = 0xA2;
constexpr int vk_rcontrol = 0xA3;
constexpr int vk_lmenu = 0xA4;
constexpr int vk_rmenu = 0xA5;
constexpr int vk_oem_1 = 0xBA;  // ;:
constexpr int vk_oem_plus = 0xBB;
constexpr int vk_oem_comma = 0xBC;
constexpr int vk_oem_minus = 0xBD;
constexpr int vk_oem_period = 0xBE;
constexpr int vk_oem_2 = 0xBF;  // /?
constexpr int vk_oem_3 = 0xC0;  // `~
constexpr int vk_oem_4 = 0xDB;  // [{
constexpr int vk_oem_5 = 0xDC;  // \|
constexpr int vk_oem_6 = 0xDD;  // ]}
constexpr int vk_oem_7 = 0xDE;  // '"
constexpr int vk_oem_102 = 0xE2;

// Key-state bits of mouse messages.
constexpr int mk_lbutton = 0x01;
constexpr int mk_rbutton = 0x02;
constexpr int mk_shift = 0x04;
constexpr int mk_control = 0x08;
constexpr int mk_mbutton = 0x10;

// The virtual key of an SDL scancode (the USB usage number of the key) and its keycode; 0 for a key
// that has none. Letters follow the keyboard layout through the keycode, as Windows letters do;
// everything else follows the key's position. Modifiers come out sided (vk_lshift, vk_rcontrol ..).
int virtual_key_from_scancode(int scancode, int keycode);
// The value a key message carries: sided modifiers become vk_shift, vk_control and vk_menu.
int message_virtual_key(int virtual_key);

// The key-state table, written by the pump on the main thread and read from any thread. The generic
// modifiers are down while either side is. Only a key that was up counts as pressed when it goes down.
void set_key_down(int virtual_key, bool down);
bool key_is_down(int virtual_key);
// Whether the key went down since the previous call for it (the low bit of an asynchronous key query).
bool key_pressed_since_last_query(int virtual_key);
bool any_key_down();
void release_all_keys();

/*
 * Checks how USB HID keyboard usages become Windows virtual-key values, and checks the global
 * key-state table of held keys and presses not yet queried. virtual_key_from_scancode takes both
 * the usage and the layout's keycode, and message_virtual_key folds sided modifiers into the
 * generic codes that messages carry. set_key_down, key_is_down, key_pressed_since_last_query and
 * release_all_keys share one table that outlives each test, so the fixture clears it around every
 * case.
 */
#include <gtest/gtest.h>

#include "platform/keycodes.h"

namespace {

// Keys by their USB usage number (the keyboard page of the HID usage tables), with the keycode the
// layout gives them where that matters (letters), against the Windows virtual-key values.
struct key_case {
    const char* name;
    int usage;
    // The layout's character for the key, or 0 where the usage alone decides; the AZERTY rows show
    // that letters follow this character while digits follow the key's position.
    int keycode;
    int virtual_key;
    // The sided Shift, Ctrl and Alt codes become the generic 0x10, 0x11 and 0x12 here; every other
    // key keeps its own value.
    int message_key;
};

// Return and Keypad Enter share 0x0D, and usage 0 or an unmapped usage such as 200 gives 0.
constexpr key_case key_cases[] = {
    {"A", 4, 'a', 0x41, 0x41},           {"M", 16, 'm', 0x4D, 0x4D},
    {"Z", 29, 'z', 0x5A, 0x5A},          {"AZERTY A on the Q key", 20, 'a', 0x41, 0x41},
    {"1", 30, '1', 0x31, 0x31},          {"9", 38, '9', 0x39, 0x39},
    {"0", 39, '0', 0x30, 0x30},          {"AZERTY 1 (&)", 30, '&', 0x31, 0x31},
    {"F1", 58, 0, 0x70, 0x70},           {"F10", 67, 0, 0x79, 0x79},
    {"F12", 69, 0, 0x7B, 0x7B},          {"F13", 104, 0, 0x7C, 0x7C},
    {"F24", 115, 0, 0x87, 0x87},         {"Right", 79, 0, 0x27, 0x27},
    {"Left", 80, 0, 0x25, 0x25},         {"Down", 81, 0, 0x28, 0x28},
    {"Up", 82, 0, 0x26, 0x26},           {"Escape", 41, 0, 0x1B, 0x1B},
    {"Return", 40, 0, 0x0D, 0x0D},       {"Keypad Enter", 88, 0, 0x0D, 0x0D},
    {"Space", 44, 0, 0x20, 0x20},        {"Tab", 43, 0, 0x09, 0x09},
    {"Backspace", 42, 0, 0x08, 0x08},    {"Insert", 73, 0, 0x2D, 0x2D},
    {"Home", 74, 0, 0x24, 0x24},         {"Page Up", 75, 0, 0x21, 0x21},
    {"Delete", 76, 0, 0x2E, 0x2E},       {"End", 77, 0, 0x23, 0x23},
    {"Page Down", 78, 0, 0x22, 0x22},    {"Left Shift", 225, 0, 0xA0, 0x10},
    {"Right Shift", 229, 0, 0xA1, 0x10}, {"Left Ctrl", 224, 0, 0xA2, 0x11},
    {"Right Ctrl", 228, 0, 0xA3, 0x11},  {"Left Alt", 226, 0, 0xA4, 0x12},
    {"Right Alt", 230, 0, 0xA5, 0x12},   {"Keypad 0", 98, 0, 0x60, 0x60},
    {"Keypad 1", 89, 0, 0x61, 0x61},     {"Keypad 5", 93, 0, 0x65, 0x65},
    {"Keypad 9", 97, 0, 0x69, 0x69},     {"Keypad /", 84, 0, 0x6F, 0x6F},
    {"Keypad *", 85, 0, 0x6A, 0x6A},     {"Keypad -", 86, 0, 0x6D, 0x6D},
    {"Keypad +", 87, 0, 0x6B, 0x6B},     {"Keypad .", 99, 0, 0x6E, 0x6E},
    {"-", 45, '-', 0xBD, 0xBD},          {"=", 46, '=', 0xBB, 0xBB},
    {"[", 47, '[', 0xDB, 0xDB},          {"]", 48, ']', 0xDD, 0xDD},
    {"\\", 49, '\\', 0xDC, 0xDC},        {";", 51, ';', 0xBA, 0xBA},
    {"'", 52, '\'', 0xDE, 0xDE},         {"`", 53, '`', 0xC0, 0xC0},
    {",", 54, ',', 0xBC, 0xBC},          {".", 55, '.', 0xBE, 0xBE},
    {"/", 56, '/', 0xBF, 0xBF},          {"no key", 0, 0, 0, 0},
    {"unmapped", 200, 0, 0, 0},
};

TEST(KeyTable, MapsKeysToWindowsValues) {
    for (const key_case& c : key_cases) {
        const int key = virtual_key_from_scancode(c.usage, c.keycode);
        EXPECT_EQ(key, c.virtual_key) << c.name;
        EXPECT_EQ(message_virtual_key(key), c.message_key) << c.name;
    }
}

// The gamepad's default keys are the characters of "SXZA1234WQ56URDL" taken as virtual keys.
TEST(KeyTable, CharacterKeysEqualTheirCharacters) {
    // Letter usages start at 4 and digit usages at 30 for '1'; usage 4 with keycode 'a' gives 'A',
    // that is 0x41.
    for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(virtual_key_from_scancode(4 + (c - 'A'), c - 'A' + 'a'), c);
    for (char c = '1'; c <= '9'; ++c) EXPECT_EQ(virtual_key_from_scancode(30 + (c - '1'), c), c);
}

class KeyState : public ::testing::Test {
  protected:
    void SetUp() override { release_all_keys(); }
    void TearDown() override { release_all_keys(); }
};

TEST_F(KeyState, GenericModifiersFollowEitherSide) {
    set_key_down(vk_lshift, true);
    set_key_down(vk_rshift, true);
    EXPECT_TRUE(key_is_down(vk_shift));
    set_key_down(vk_lshift, false);
    EXPECT_TRUE(key_is_down(vk_shift));
    set_key_down(vk_rshift, false);
    EXPECT_FALSE(key_is_down(vk_shift));

    set_key_down(vk_rcontrol, true);
    EXPECT_TRUE(key_is_down(vk_control));
    EXPECT_FALSE(key_is_down(vk_menu));
    set_key_down(vk_lmenu, true);
    EXPECT_TRUE(key_is_down(vk_menu));
}

TEST_F(KeyState, PressIsReportedOnceEvenAfterRelease) {
    const int key = 'S';
    // Releasing keys keeps press flags, so this query first discards any press left over from an
    // earlier test.
    key_pressed_since_last_query(key);
    set_key_down(key, true);
    set_key_down(key, false);
    EXPECT_FALSE(key_is_down(key));
    EXPECT_TRUE(key_pressed_since_last_query(key));
    EXPECT_FALSE(key_pressed_since_last_query(key));

    set_key_down(vk_rshift, true);
    // After the generic Shift's press has been taken, the right Shift reports no press of its own.
    EXPECT_TRUE(key_pressed_since_last_query(vk_shift));
    EXPECT_FALSE(key_pressed_since_last_query(vk_rshift));
}

// A held key repeats its key-down; only the first one is a press.
TEST_F(KeyState, ARepeatOfAHeldKeyIsNoFreshPress) {
    const int key = 'X';
    key_pressed_since_last_query(key);
    set_key_down(key, true);
    EXPECT_TRUE(key_pressed_since_last_query(key));
    // Repeated key-downs while the key is held change nothing; only an up-to-down change sets the
    // press flag.
    set_key_down(key, true);
    set_key_down(key, true);
    EXPECT_TRUE(key_is_down(key));
    EXPECT_FALSE(key_pressed_since_last_query(key));
    set_key_down(key, false);
    set_key_down(key, true);
    EXPECT_TRUE(key_pressed_since_last_query(key)) << "down again after a release";
}

TEST_F(KeyState, ReleaseAllKeepsPressesAndIgnoresBadCodes) {
    set_key_down(vk_f1, true);
    release_all_keys();
    EXPECT_FALSE(key_is_down(vk_f1));
    // Releasing all keys clears the held state but leaves F1's unqueried press in place.
    EXPECT_TRUE(key_pressed_since_last_query(vk_f1));
    // Out-of-range codes such as -1, 0 and 256 neither set nor report anything.
    for (int bad : {-1, 0, 256, 100000}) {
        set_key_down(bad, true);
        EXPECT_FALSE(key_is_down(bad));
        EXPECT_FALSE(key_pressed_since_last_query(bad));
    }
}

}  // namespace

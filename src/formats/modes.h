#pragma once
// The mode array: nineteen small integers that select how the whole system looks and behaves, with
// the number of values each accepts, the defaults of SetModesToDefault and the tables that two of
// the modes select from. Every thread reads the slots; they change only through the mode check.
#include <atomic>
#include <map>

enum mode_index {
    MODE_MAIN = 0,
    MODE_SUBMODE = 1,
    MODE_DISPMODE = 2,
    TIME_STEP = 3,
    ATMOSPHERE = 4,
    ZOOM = 5,
    TOPO_ZOOM = 6,
    LANDING = 7,
    STAR_MARK = 8,
    MILKYWAY = 9,
    VIEW_TARGET_MODE = 10,
    VIEW_UP_DIRECTION = 11,
    INFO_WINDOW_MODE = 12,  // no keyword: only the mouse wheel changes it
    FULL_SCREEN = 13,
    FONT_SIZE = 14,
    TARGET = 15,
    VIEW_TARGET = 16,
    PROGRAM = 17,
    LANGUAGE = 18,
    MODE_COUNT = 19
};
// Values of MODE_MAIN.
enum main_mode_value { MODE_MAIN_PLANETARIUM = 0, MODE_MAIN_SPACE = 1 };
// Values of MODE_SUBMODE: what the input timer does with the gamepad and keys.
enum submode_value {
    SUBMODE_NORMAL = 0,
    SUBMODE_SETTING = 1,
    SUBMODE_MENU = 2,
    SUBMODE_SEQUENCE = 3,
    SUBMODE_IMAGE = 4,
    SUBMODE_VIDEO = 5,  // no keyword: only opening a movie enters it
    SUBMODE_3D_CHART = 6,
    SUBMODE_POINTER = 7,
    SUBMODE_BLACKOUT = 8
};

// The value of a mode-option command: which mode, and the value asked for it.
struct mode_option {
    int mode = 0;
    int value = 0;
    bool operator==(const mode_option&) const = default;
};

// Values of MODE_DISPMODE.
enum display_mode_value {
    MODE_DISPLAY_NORMAL = 0,
    MODE_DISPLAY_ANAGLYPH = 1,
    MODE_DISPLAY_COLOR_ANAGLYPH = 2,
    MODE_DISPLAY_SIDE_BY_SIDE = 3,
    MODE_DISPLAY_TOP_AND_BOTTOM = 4,
    MODE_DISPLAY_DOME_MASTER = 5,
    MODE_DISPLAY_EQUIRECTANGULAR = 6
};

extern std::atomic<int> mode_array[MODE_COUNT];

// Values each mode accepts: 0..count-1; a count of 0 is bounded by a table (objects, programs,
// languages) instead.
extern const std::map<int, int> mode_option_counts;
extern const std::map<int, int> mode_defaults;

// 0 for an index outside the array.
int get_mode(int mode);
// The draw window of the frame.
int current_display_mode();
// The display mode of the settings or of the GL fall-back, stored without a command; a value
// outside the display modes is ignored.
void set_initial_display_mode(int display_mode);

// The font-size factor of each FONT_SIZE value; the last is the "arbitrary value".
inline constexpr float font_size_factors[6] = {3.0f, 2.0f, 1.4f, 1.0f, 0.6f, 1.0f};
// The vertical exaggeration of the topography of each TOPO_ZOOM value.
inline constexpr float topography_factors[5] = {1, 2, 5, 10, 20};
// The exaggeration of the current TOPO_ZOOM value (1 outside the table).
float topography_factor();

// The size factor of every text, starting at the "Size" of the font settings.
float font_size_factor();
void store_font_size_factor(float factor);
// The factor of a FONT_SIZE value; an index outside the table changes nothing.
void store_font_size_factor_by_index(int index);
// The text size of the settings taken as FONT_SIZE: the value whose factor it is, else the
// "arbitrary value" (5), which from then on gives this size instead of 1.0. A saved state names only
// the mode, so it brings back the size shown either way.
void adopt_settings_font_size(float factor);

/*
 * Holds the mode slots as atomics, with the value count and default of each mode, and derives the
 * topography exaggeration and the text size from two of the slots. get_mode and topography_factor
 * check their index and fall back to 0 or 1 outside it. The text size itself lives in the font
 * settings. A FONT_SIZE value becomes a factor through font_size_factors, whose last entry is
 * replaced by a kept arbitrary factor. adopt_settings_font_size goes the other way, from a
 * settings factor to a FONT_SIZE value.
 */
#include "formats/modes.h"

#include <mutex>

#include "formats/locks.h"
#include "formats/settings.h"

// Written by commands on the main, input-timer and listener threads, under the scene lock; each an atomic.
std::atomic<int> mode_array[MODE_COUNT];

const std::map<int, int> mode_option_counts = {
    {MODE_MAIN, 2},        {MODE_SUBMODE, 9}, {MODE_DISPMODE, 7},    {TIME_STEP, 13},
    {ATMOSPHERE, 3},       {ZOOM, 6},         {TOPO_ZOOM, 5},        {LANDING, 2},
    {STAR_MARK, 3},        {MILKYWAY, 5},     {VIEW_TARGET_MODE, 2}, {VIEW_UP_DIRECTION, 5},
    {INFO_WINDOW_MODE, 5}, {FULL_SCREEN, 3},  {FONT_SIZE, 6},        {TARGET, 0},
    {VIEW_TARGET, 0},      {PROGRAM, 0},      {LANGUAGE, 0}};

const std::map<int, int> mode_defaults = {
    {MODE_DISPMODE, 0},    {TIME_STEP, 3},         {ATMOSPHERE, 2},       {ZOOM, 0},
    {TOPO_ZOOM, 0},        {LANDING, 0},           {STAR_MARK, 0},        {MILKYWAY, 1},
    {VIEW_TARGET_MODE, 0}, {VIEW_UP_DIRECTION, 0}, {INFO_WINDOW_MODE, 0}, {FONT_SIZE, 2}};

namespace {

constexpr int ARBITRARY_FONT_SIZE = int(std::size(font_size_factors)) - 1;
// Written by the font-size command on any thread, read by the text drawing; atomic.
std::atomic<float> arbitrary_font_size{font_size_factors[ARBITRARY_FONT_SIZE]};

}  // namespace

int get_mode(int mode) {
    return mode >= 0 && mode < MODE_COUNT ? mode_array[mode].load() : 0;
}

int current_display_mode() {
    return mode_array[MODE_DISPMODE];
}

void set_initial_display_mode(int display_mode) {
    if (display_mode >= 0 && display_mode < mode_option_counts.at(MODE_DISPMODE))
        mode_array[MODE_DISPMODE] = display_mode;
}

float topography_factor() {
    const int zoom = mode_array[TOPO_ZOOM];
    return zoom >= 0 && zoom < int(std::size(topography_factors)) ? topography_factors[zoom] : 1.0f;
}

float font_size_factor() {
    return global_settings.font.size;
}

void store_font_size_factor(float factor) {
    const std::lock_guard lock(scene_lock());
    global_settings.font.size = factor;
}

void store_font_size_factor_by_index(int index) {
    if (index == ARBITRARY_FONT_SIZE)
        store_font_size_factor(arbitrary_font_size);
    else if (index >= 0 && index < int(std::size(font_size_factors)))
        store_font_size_factor(font_size_factors[index]);
}

// The factor must equal a table entry exactly. 1.4 gives value 2 and sets the arbitrary factor
// back to 1.0, while 1.2 matches none, so it gives 5 and keeps 1.2 as the arbitrary factor. Only
// indices 0 to 4 are searched, so 1.0 gives 3, not 5.
void adopt_settings_font_size(float factor) {
    int value = 0;
    while (value < ARBITRARY_FONT_SIZE && font_size_factors[value] != factor) ++value;
    arbitrary_font_size = value == ARBITRARY_FONT_SIZE ? factor : font_size_factors[ARBITRARY_FONT_SIZE];
    mode_array[FONT_SIZE] = value;
}

/*
 * Holds the script keywords as constexpr arrays of keyword/value entries, exposed as kvl_bind
 * spans that get_value searches in order by exact match. MODE_NAMES maps names to mode indices,
 * and mode_name searches it the other way. MODE_VALUES pairs each mode that has value keywords of
 * its own with its table. mode_keyword_value falls back to the general table for every other mode.
 * Every failed lookup throws, and scale_preset_distance turns a preset index into ten times the
 * distance that preset names.
 */
#include "script/keywords.h"

#include <algorithm>
#include <stdexcept>

#include "core/constants.h"
#include "formats/modes.h"
#include "script/command_types.h"

// Returns the first entry whose keyword matches. "DEFAULT" appears twice in GENERAL, both times
// with 2, so either match gives the same value. An empty table, or a keyword that is absent or
// differs only in case, reaches the throw.
template <class T>
T kvl_bind<T>::get_value(std::string_view keyword) const {
    for (const kvl_bind_entry<T>& entry : entries)
        if (entry.keyword == keyword) return entry.value;
    throw std::invalid_argument("");
}
// Explicit instantiation matching the extern template in the header, so other files link to this
// definition of get_value instead of compiling their own.
template struct kvl_bind<int>;

namespace {

using entry = kvl_bind_entry<int>;

// "DEFAULT" is in two groups with one value.
constexpr entry GENERAL[] = {
    {"SUBMODE_NORMAL", 0},
    {"SUBMODE_SETTING", 1},
    {"SUBMODE_MENU", 2},
    {"SUBMODE_SEQUENCE", 3},
    {"SUBMODE_POINTER", 7},
    {"SUBMODE_IMAGE", 4},
    {"SUBMODE_3D_CHART", 6},
    {"SUBMODE_BLACKOUT", 8},
    {"10MKM", 0},
    {"1AU", 1},
    {"10AU", 2},
    {"100AU", 3},
    {"1KAU", 4},
    {"10KAU", 5},
    {"1LY", 6},
    {"10LY", 7},
    {"100LY", 8},
    {"1KLY", 9},
    {"10KLY", 10},
    {"100KLY", 11},
    {"1MLY", 12},
    {"10MLY", 13},
    {"100MLY", 14},
    {"1GLY", 15},
    {"10GLY", 16},
    {"BRIGHTEN", 0},
    {"DARKEN", 1},
    {"DEFAULT", 2},
    {"FASTER", 0},
    {"SLOWER", 1},
    {"DEFAULT", 2},
    {"3D_CHART_PLANETS", 0},
    {"3D_CHART_TNOS", 1},
    {"3D_CHART_STAR_COLOR", 2},
    {"ANIMATION_CREDITS", 4},
    {"ANIMATION_TITLE", 5},
    {"ANIMATION_THEME", 6},
    {"TITLE_PAGE_CREDITS", 0},
    {"TITLE_PAGE_ATTENTION", 1},
    {"TITLE_PAGE_TITLE", 2},
    {"TITLE_PAGE_THEME", 3},
    {"TITLE_PAGE_NONE", 4},
};

// Looked up by keyword only; the values 1 and 2 are what callers compare against.
constexpr entry BLOCKS[] = {{"DefCommandSet", 1}, {"DefSequence", 2}};

// mode_name searches this table by value and returns the first match, so a mode index with no
// entry here makes mode_name throw.
constexpr entry MODE_NAMES[] = {
    {"MODE_MAIN", MODE_MAIN},
    {"MODE_SUBMODE", MODE_SUBMODE},
    {"MODE_DISPMODE", MODE_DISPMODE},
    {"TIME_STEP", TIME_STEP},
    {"ATMOSPHERE", ATMOSPHERE},
    {"ZOOM", ZOOM},
    {"TOPO_ZOOM", TOPO_ZOOM},
    {"LANDING", LANDING},
    {"STAR_MARK", STAR_MARK},
    {"MILKYWAY", MILKYWAY},
    {"VIEW_TARGET_MODE", VIEW_TARGET_MODE},
    {"VIEW_UP_DIRECTION", VIEW_UP_DIRECTION},
    {"FULL_SCREEN", FULL_SCREEN},
    {"FONT_SIZE", FONT_SIZE},
    {"TARGET", TARGET},
    {"VIEW_TARGET", VIEW_TARGET},
    {"PROGRAM", PROGRAM},
    {"LANGUAGE", LANGUAGE},
};

constexpr entry MAIN_VALUES[] = {{"MODE_MAIN_PLANETARIUM", 0}, {"MODE_MAIN_SPACE", 1}};
constexpr entry DISPMODE_VALUES[] = {
    {"MODE_DISPLAY_NORMAL", MODE_DISPLAY_NORMAL},
    {"MODE_DISPLAY_ANAGLYPH", MODE_DISPLAY_ANAGLYPH},
    {"MODE_DISPLAY_COLOR_ANAGLYPH", MODE_DISPLAY_COLOR_ANAGLYPH},
    {"MODE_DISPLAY_SIDE_BY_SIDE", MODE_DISPLAY_SIDE_BY_SIDE},
    {"MODE_DISPLAY_TOP_AND_BOTTOM", MODE_DISPLAY_TOP_AND_BOTTOM},
    {"MODE_DISPLAY_DOME_MASTER", MODE_DISPLAY_DOME_MASTER},
    {"MODE_DISPLAY_EQUIRECTANGULAR", MODE_DISPLAY_EQUIRECTANGULAR},
};
// "SIDERIAL" is spelled so in scripts.
constexpr entry TIME_STEP_VALUES[] = {
    {"1SEC", 0},   {"10SEC", 1},         {"1MIN", 2},     {"10MIN", 3}, {"1HOUR", 4},
    {"4HOUR", 5},  {"1SIDERIAL_DAY", 6}, {"1DAY", 7},     {"1WEEK", 8}, {"1MONTH", 9},
    {"1YEAR", 10}, {"10YEAR", 11},       {"100YEAR", 12},
};
// Only the stated value counts, not the position; a lookup of "ATMOSPHERE_MULTIPLE" gives 2
// however the entries are ordered.
constexpr entry ATMOSPHERE_VALUES[] = {
    {"ATMOSPHERE_NONE", 0}, {"ATMOSPHERE_SINGLE", 1}, {"ATMOSPHERE_MULTIPLE", 2}};
constexpr entry ZOOM_VALUES[] = {{"ZOOM_REAL_SCALE", 0}, {"ZOOM_1", 1}, {"ZOOM_2", 2},
                                 {"ZOOM_3", 3},          {"ZOOM_4", 4}, {"ZOOM_5", 5}};
constexpr entry TOPO_ZOOM_VALUES[] = {{"TOPO_ZOOM_REAL_SCALE", 0},
                                      {"TOPO_ZOOM_1", 1},
                                      {"TOPO_ZOOM_2", 2},
                                      {"TOPO_ZOOM_3", 3},
                                      {"TOPO_ZOOM_4", 4}};
constexpr entry LANDING_VALUES[] = {{"LANDING_MODE_HORIZONTAL", 0}, {"LANDING_MODE_SURFACE_VIEW", 1}};
constexpr entry STAR_MARK_VALUES[] = {
    {"STAR_MARK_NONE", 0}, {"STAR_MARK_BINARIES", 1}, {"STAR_MARK_EXOPLANETS", 2}};
constexpr entry MILKYWAY_VALUES[] = {{"MILKYWAY_NONE", 0},
                                     {"MILKYWAY_VISIBLE", 1},
                                     {"MILKYWAY_VISIBLE2", 2},
                                     {"MILKYWAY_IR", 3},
                                     {"MILKYWAY_CMB", 4}};
constexpr entry VIEW_TARGET_MODE_VALUES[] = {{"VIEW_TARGET_MODE_CURRENT_TARGET", 0},
                                             {"VIEW_TARGET_MODE_SELECTED_OBJECT", 1}};
// "EQUITORIAL" is spelled so in scripts.
constexpr entry VIEW_UP_DIRECTION_VALUES[] = {
    {"VIEW_UP_DIRECTION_BASE_CAMERA", 0},      {"VIEW_UP_DIRECTION_ECLIPTIC_NORTH", 1},
    {"VIEW_UP_DIRECTION_EQUITORIAL_NORTH", 2}, {"VIEW_UP_DIRECTION_GALACTIC_NORTH", 3},
    {"VIEW_UP_DIRECTION_ZENITH", 4},
};
// Also read for parameters of type PARAM_MODE_FONT_SIZE, which mode_of_param_type maps to
// FONT_SIZE.
constexpr entry FONT_SIZE_VALUES[] = {
    {"FONT_SIZE_LARGEST", 0}, {"FONT_SIZE_LARGER", 1},   {"FONT_SIZE_MEDIUM", 2},
    {"FONT_SIZE_SMALLER", 3}, {"FONT_SIZE_SMALLEST", 4}, {"FONT_SIZE_ARBITRARY_VALUE", 5},
};

// The span points at one of the constexpr arrays above, which live for the whole program, so
// copies returned by mode_value_keywords never dangle.
struct mode_values {
    int mode;
    std::span<const entry> values;
};
// MODE_SUBMODE, FULL_SCREEN, TARGET, VIEW_TARGET, PROGRAM and LANGUAGE have names but no row here.
// Those modes get an empty table, so their value keywords come from GENERAL; for example,
// MODE_SUBMODE with "SUBMODE_MENU" gives 2.
constexpr mode_values MODE_VALUES[] = {
    {MODE_MAIN, MAIN_VALUES},
    {MODE_DISPMODE, DISPMODE_VALUES},
    {TIME_STEP, TIME_STEP_VALUES},
    {ATMOSPHERE, ATMOSPHERE_VALUES},
    {ZOOM, ZOOM_VALUES},
    {TOPO_ZOOM, TOPO_ZOOM_VALUES},
    {LANDING, LANDING_VALUES},
    {STAR_MARK, STAR_MARK_VALUES},
    {MILKYWAY, MILKYWAY_VALUES},
    {VIEW_TARGET_MODE, VIEW_TARGET_MODE_VALUES},
    {VIEW_UP_DIRECTION, VIEW_UP_DIRECTION_VALUES},
    {FONT_SIZE, FONT_SIZE_VALUES},
};

// The distance each preset names; a preset sets ten times it.
constexpr double PRESET_DISTANCES[SCALE_PRESET_COUNT] = {
    1e7 * KM_IN_PC_EXACT,  AU_IN_PC_EXACT,       10 * AU_IN_PC_EXACT,  100 * AU_IN_PC_EXACT,
    1e3 * AU_IN_PC_EXACT,  1e4 * AU_IN_PC_EXACT, LY_IN_PC_EXACT,       10 * LY_IN_PC_EXACT,
    100 * LY_IN_PC_EXACT,  1e3 * LY_IN_PC_EXACT, 1e4 * LY_IN_PC_EXACT, 1e5 * LY_IN_PC_EXACT,
    1e6 * LY_IN_PC_EXACT,  1e7 * LY_IN_PC_EXACT, 1e8 * LY_IN_PC_EXACT, 1e9 * LY_IN_PC_EXACT,
    1e10 * LY_IN_PC_EXACT,
};

}  // namespace

// constinit makes these constant-initialized, so code that runs during the dynamic initialization
// of other files can already search them.
constinit const kvl_bind<int> general_keywords{GENERAL};
constinit const kvl_bind<int> block_keywords{BLOCKS};
constinit const kvl_bind<int> mode_names{MODE_NAMES};

// An unknown mode gets an empty span instead of an exception; mode_keyword_value takes that as the
// sign to use the general keywords.
kvl_bind<int> mode_value_keywords(int mode) {
    const auto found = std::ranges::find(MODE_VALUES, mode, &mode_values::mode);
    return {found != std::end(MODE_VALUES) ? found->values : std::span<const entry>{}};
}

// The returned view refers to a string literal in MODE_NAMES, so it stays valid for the life of
// the program.
std::string_view mode_name(int mode) {
    const auto found = std::ranges::find(MODE_NAMES, mode, &entry::value);
    if (found == std::end(MODE_NAMES)) throw std::invalid_argument("");
    return found->keyword;
}

// Case counts: "ZOOM" gives ZOOM, while "zoom" throws.
int mode_index_of(std::string_view name) {
    return mode_names.get_value(name);
}

// Only an empty own table falls back. For ZOOM, "DEFAULT" therefore throws even though GENERAL
// holds it, because ZOOM_VALUES is not empty.
int mode_keyword_value(int mode, std::string_view keyword) {
    const kvl_bind<int> own = mode_value_keywords(mode);
    return own.entries.empty() ? general_keywords.get_value(keyword) : own.get_value(keyword);
}

// Takes param_type - PARAM_MODE_MAIN as the mode index for offsets up to VIEW_UP_DIRECTION; for
// example, PARAM_MODE_MAIN + TIME_STEP gives TIME_STEP. The offset MODE_SUBMODE, anything below
// PARAM_MODE_MAIN and anything past that range throw. PARAM_MODE_FONT_SIZE is matched before this
// rule.
int mode_of_param_type(int param_type) {
    if (param_type == PARAM_MODE_FONT_SIZE) return FONT_SIZE;
    const int mode = param_type - PARAM_MODE_MAIN;
    if (param_type >= PARAM_MODE_MAIN && mode <= VIEW_UP_DIRECTION && mode != MODE_SUBMODE) return mode;
    throw std::invalid_argument("");
}

// The index is checked before the array is read, and anything outside 0..16 throws. Index 1 gives
// 10 * AU_IN_PC_EXACT; index 0 gives 1e8 km in parsecs.
double scale_preset_distance(int index) {
    if (index < 0 || index >= SCALE_PRESET_COUNT) throw std::invalid_argument("");
    return 10 * PRESET_DISTANCES[index];
}

/*
 * Decides whether a value may be stored in a mode. The limit is the fixed count in
 * mode_option_counts or, when that count is zero or less, the size of the table the mode indexes.
 */
#include "script/mode_check.h"

#include "formats/modes.h"
#include "formats/programs.h"
#include "gfx/languages.h"
#include "script/object_table.h"

namespace {

// The modes without a fixed count index a table; -1 ("none") is never an index.
int table_bound(int mode) {
    switch (mode) {
    case TARGET:
    case VIEW_TARGET:
        return scene_object_count();
    case PROGRAM:
        return program_count();
    case LANGUAGE:
        return language_count();
    default:
        return -1;
    }
}

}  // namespace

bool check_mode_value(int mode, int value) {
    if (mode < 0 || mode >= MODE_COUNT || value == mode_array[mode]) return false;
    const auto entry = mode_option_counts.find(mode);
    if (entry == mode_option_counts.end()) return false;
    // Example: PROGRAM with three programs accepts 0 to 2 and refuses -1. A mode whose table bound
    // is -1 accepts any value.
    const int count = entry->second > 0 ? entry->second : table_bound(mode);
    return count < 0 || (value >= 0 && value < count);
}

bool set_mode_if_valid(int mode, int value) {
    if (!check_mode_value(mode, value)) return false;
    mode_array[mode] = value;
    return true;
}

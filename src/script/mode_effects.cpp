/*
 * Runs the engine's reaction after a mode value is stored. FONT_SIZE stores a font factor, TARGET
 * may move the view target, and VIEW_TARGET recomputes VIEW_TARGET_MODE.
 */
#include "script/mode_effects.h"

#include "formats/modes.h"
#include "script/mode_commands.h"
#include "script/object_table.h"

namespace {

// The fixed view point is looked at from where it is.
void target_effect(int value) {
    const int fixed_view_point = find_object_index("FIXED_VIEW_POINT");
    // A negative index means that no object is found. Any target other than the fixed view point
    // leaves the view target alone.
    if (fixed_view_point >= 0 && value == fixed_view_point) set_view_target_value(value);
}

}  // namespace

void run_mode_side_effect(int mode, int value) {
    switch (mode) {
    case FONT_SIZE:
        store_font_size_factor_by_index(value);
        break;
    case TARGET:
        target_effect(value);
        break;
    case VIEW_TARGET:
        update_view_target_mode();
        break;
    default:
        break;
    }
}

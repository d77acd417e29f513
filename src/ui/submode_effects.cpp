/*
 * Wraps the sub-mode commands with their side effects. Entering sets the sub-mode, readies the
 * menus for the menu sub-mode and then runs the entry action. Returning clears the menu or video
 * state of the sub-mode it leaves before running that sub-mode's exit action.
 */
#include "ui/submode_effects.h"
#include "script/mode_check.h"

#include "display/video_player.h"
#include "formats/modes.h"
#include "script/submodes.h"
#include "ui/menu_runtime.h"

void enter_submode_with_effects(const int& value) {
    set_mode_if_valid(MODE_SUBMODE, value);
    // The menus stand at their root before they fade in.
    if (value == SUBMODE_MENU) start_menu_submode();
    run_submode_entry_action(value);
}

void return_to_submode_with_effects(const int& value) {
    // switch_submode answers the sub-mode that was left, and that sub-mode's cleanup keys off it.
    const int left = switch_submode(value);
    if (left == SUBMODE_MENU) clear_menu_state_stack();
    if (left == SUBMODE_VIDEO) {
        video_release();
        clear_video_playing();
    }
    run_submode_exit_action(left);
}

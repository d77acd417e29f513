#pragma once
// The sub-mode commands as the menus and the video see them: entering the menu sub-mode opens the
// menus at their root, leaving it closes them, and leaving the video sub-mode releases the player.
// ui registers these in place of the command engine's own (script/submodes.h), which they run.

// Int COMMAND_ENTER_SUBMODE.
void enter_submode_with_effects(const int& value);
// Int COMMAND_RETURN_TO_SUBMODE.
void return_to_submode_with_effects(const int& value);

#pragma once
// The view commands that stop the head's coasting spin before they turn the head: the head resets
// and the view-target turn.

// COMMAND_CHANGE_VIEW_TARGET and the mouse's and menus' view-target choice: the turn toward `object`,
// the spin stopped first when the turn is animated.
void turn_to_view_target(int object);
void register_head_commands();

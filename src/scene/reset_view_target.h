#pragma once
// "ResetViewTarget" (COMMAND_RESET_VIEW_TARGET, Ctrl with the middle button, L3 on the gamepad): a turned
// head first comes back to the front; a head already there stops following the view target, and in the
// planetarium the target becomes the view target again.
void reset_view_target();

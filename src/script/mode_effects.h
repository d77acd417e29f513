#pragma once
// What a mode does in the command engine once a new value is stored in it: the fonts and the view
// target follow. The effects on the window, the menus, the bodies and the network belong to the
// shell's handler of the mode command (app/mode_effects.h).

// The engine's side effect of `mode` after `value` was stored. Modes without one (slot 12 among
// them, which the information window reads when it draws) do nothing.
void run_mode_side_effect(int mode, int value);

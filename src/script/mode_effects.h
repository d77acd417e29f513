#pragma once
// What a mode does once a new value is stored in it: the window, the fonts, the bodies, the language
// and the program follow. Side effects of other subsystems go through state_effect_calls.

// The side effect of `mode` after `value` was stored. Modes without one (slot 12 among them, which the
// information window reads when it draws) do nothing.
void run_mode_side_effect(int mode, int value);
// After PROGRAM was stored: the program loaded as at start-up with its "INIT", the open menu kept,
// the controller's snapshots queued, a redraw asked for. Nothing on a display machine.
void program_change_effect();

#pragma once
// The mode-option command (19): a mode changes only through the check of formats/modes.h, and a
// value that passes runs the mode's side effect. Also the defaults ("SetModesToDefault", 20), the
// state applied from a received snapshot, and the storing helpers other parts use (check and store,
// no side effect, no record).
#include "formats/modes.h"

// COMMAND_SET_MODE executed (recorded on a controller, selection flags refreshed); an exception of the
// command is reported and goes no further.
void exec_mode_option(int mode, int value);
// The value stored through the check with the engine's side effect (script/mode_effects.h); true when
// stored, for the owners' effects to follow. PROGRAM: the current one chosen again (or an index out
// of range) lands at its initial site instead, and answers false. VIEW_TARGET away from TARGET sets
// VIEW_TARGET_MODE first.
bool store_mode_option(const mode_option& option);
// The engine's handler of COMMAND_SET_MODE: store_mode_option alone. The shell registers in its place
// the handler that adds the window's, menus', bodies' and network's effects (app/mode_effects.h).
void mode_option_command(const mode_option& option);
// A received state: check, store, the engine's side effect; no PROGRAM rule, no record, no refresh.
void apply_mode_option(const mode_option& option);
// The handler of "SetModesToDefault": one mode option per default in mode order (MODE_DISPMODE
// left out; VIEW_UP_DIRECTION zenith in the planetarium, base camera in space), then
// VIEW_TARGET_MODE 0 and VIEW_TARGET := TARGET.
void set_modes_to_default();

// VIEW_TARGET_MODE 1 while the view target differs from the target, else 0.
void update_view_target_mode();
void set_view_target_value(int value);

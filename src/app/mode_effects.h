#pragma once
// The mode command as the whole program sees it: after the command engine has stored the value
// (script/mode_commands.h), the bodies, the window, the menus and the network follow the modes they
// depend on.
#include "formats/modes.h"

// COMMAND_SET_MODE, registered by the shell in place of the engine's own handler. When following
// starts or turns to another body, the planetarium's stored direction turns onto it on the main thread.
void mode_command_with_effects(const mode_option& option);
// After PROGRAM was stored: the program loaded as at start-up with its "INIT", the open menu kept,
// the controller's snapshots queued, a redraw asked for. Nothing on a display machine.
void program_change_effect();

/*
 * Registers the mode command's handler, the one that applies mode effects, in the command tables.
 */
#include "app/app_command_handlers.h"

#include "app/mode_effects.h"
#include "formats/command_ids.h"
#include "script/command_handlers.h"

void register_app_command_handlers() {
    set_command_handler<mode_option>(COMMAND_SET_MODE, mode_command_with_effects);
}

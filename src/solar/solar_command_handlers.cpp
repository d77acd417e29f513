/*
 * Binds the three landing commands, which take no parameter, to their handlers in the command
 * engine.
 */
#include "solar/solar_command_handlers.h"

#include "formats/command_ids.h"
#include "script/command_handlers.h"
#include "solar/landing_commands.h"

void register_solar_command_handlers() {
    set_no_param_handler(COMMAND_LAND, land_on_body);
    set_no_param_handler(COMMAND_TAKE_OFF, take_off);
    set_no_param_handler(COMMAND_LANDING_INIT, landing_init);
}

/*
 * Binds the parameterless star-labels command to update_star_name_strings.
 */
#include "deepsky/deepsky_command_handlers.h"

#include "deepsky/star_names.h"
#include "formats/command_ids.h"
#include "script/command_handlers.h"

void register_deepsky_command_handlers() {
    set_no_param_handler(COMMAND_STAR_LABELS, update_star_name_strings);
}

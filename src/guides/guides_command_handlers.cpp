#include "guides/guides_command_handlers.h"

#include "formats/command_ids.h"
#include "guides/places.h"
#include "script/command_handlers.h"

void register_guides_command_handlers() {
    set_no_param_handler(COMMAND_CLEAR_PLACES, clear_places);
}

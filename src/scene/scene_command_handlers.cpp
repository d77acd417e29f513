#include "scene/scene_command_handlers.h"

#include "formats/command_ids.h"
#include "scene/landing.h"
#include "scene/reset_view_target.h"
#include "script/command_handlers.h"

void register_scene_command_handlers() {
    set_no_param_handler(COMMAND_RESET_VIEW_TARGET, reset_view_target);
    set_no_param_handler(COMMAND_LANDING_INIT, landing_init);
}

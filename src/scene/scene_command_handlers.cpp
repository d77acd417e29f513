#include "scene/scene_command_handlers.h"

#include "formats/command_ids.h"
#include "scene/reset_view_target.h"
#include "scene/view_commands.h"
#include "script/command_handlers.h"

void register_scene_command_handlers() {
    set_no_param_handler(COMMAND_RESET_VIEW_TARGET, reset_view_target);
    register_view_commands();
}

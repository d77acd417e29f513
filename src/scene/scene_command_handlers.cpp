/*
 * Puts the scene's command handlers into the engine's tables; SetOrientationFrom gets both a live
 * handler and a next-state rule.
 */
#include "scene/scene_command_handlers.h"

#include "formats/command_ids.h"
#include "formats/modes.h"
#include "scene/reset_view_target.h"
#include "scene/sequence_steps.h"
#include "scene/side_view_command.h"
#include "scene/view_commands.h"
#include "script/command_handlers.h"
#include "script/submodes.h"

namespace {

void start_sequence_command(const std::string& name) {
    // The sub-mode is entered before the sequence starts, and it stays entered even when no
    // sequence of that name is found.
    enter_submode(SUBMODE_SEQUENCE);
    start_sequence(name);
}

}  // namespace

void register_scene_command_handlers() {
    set_no_param_handler(COMMAND_RESET_VIEW_TARGET, reset_view_target);
    set_command_handler<std::string>(COMMAND_START_SEQUENCE, start_sequence_command);
    set_command_handler<std::vector<std::string>>(COMMAND_SET_ORIENTATION_FROM, set_orientation_from);
    set_list_next_state_handler(COMMAND_SET_ORIENTATION_FROM, side_view_next_state);
    register_view_commands();
}

/*
 * Fills the command handler tables with the handlers of the state commands: switches, selections,
 * modes and sub-modes, colours and the two time commands. Each set_command_handler call names the
 * value type its handler receives. set_no_param_handler binds commands that carry no value at all.
 * The work is split into three grouped helpers, which register_state_commands calls in turn before
 * adding the time pair.
 */
#include "script/state_commands.h"

#include "formats/color_table.h"
#include "formats/command_ids.h"
#include "script/command_handlers.h"
#include "script/mode_commands.h"
#include "script/selection_commands.h"
#include "script/submodes.h"
#include "script/switch_commands.h"
#include "script/time_commands.h"

namespace {

using string_list = std::vector<std::string>;

// Name-list handlers for the switches and the key-group copy; COMMAND_SET_SWITCH_BITS instead
// takes the raw byte array.
void register_switch_commands() {
    set_command_handler<string_list>(COMMAND_COPY_KEY_GROUP, copy_key_group_command);
    set_command_handler<string_list>(COMMAND_SWITCH_ON, switch_on_command);
    set_command_handler<string_list>(COMMAND_SWITCH_OFF, switch_off_command);
    set_command_handler<string_list>(COMMAND_SWITCH_TOGGLE, switch_toggle_command);
    set_command_handler<string_list>(COMMAND_SWITCH_SET, switch_set_command);
    set_command_handler<std::vector<char>>(COMMAND_SET_SWITCH_BITS, switch_bits_command);
}

// Each selection command comes in two forms: one name, or a list of names.
void register_selection_commands() {
    set_command_handler<std::string>(COMMAND_ADD_SELECTION, add_selection_command);
    set_command_handler<std::string>(COMMAND_REMOVE_SELECTION, remove_selection_command);
    set_command_handler<std::string>(COMMAND_TOGGLE_SELECTION, toggle_selection_command);
    set_command_handler<string_list>(COMMAND_ADD_SELECTIONS, add_selections_command);
    set_command_handler<string_list>(COMMAND_REMOVE_SELECTIONS, remove_selections_command);
    set_command_handler<string_list>(COMMAND_TOGGLE_SELECTIONS, toggle_selections_command);
}

// Modes, sub-modes and colours. Entering and returning take the sub-mode as an int, while leaving
// takes no value.
void register_mode_commands() {
    set_command_handler<mode_option>(COMMAND_SET_MODE, mode_option_command);
    set_no_param_handler(COMMAND_SET_MODES_TO_DEFAULT, set_modes_to_default);
    set_command_handler<int>(COMMAND_ENTER_SUBMODE, enter_submode_command);
    set_no_param_handler(COMMAND_LEAVE_SUBMODE, leave_sub_mode);
    set_command_handler<int>(COMMAND_RETURN_TO_SUBMODE, return_to_submode_command);
    set_command_handler<string_list>(COMMAND_SET_COLORS, cmd_set_colors);
}

}  // namespace

void register_state_commands() {
    register_switch_commands();
    register_selection_commands();
    register_mode_commands();
    set_command_handler<double>(COMMAND_SET_TIME, set_time_command);
    set_no_param_handler(COMMAND_SET_PRESENT_TIME, set_present_time_command);
}

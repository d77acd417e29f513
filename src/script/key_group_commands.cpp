/*
 * Forwards each key-group operation to exec_string_list_command under its own command id, with the
 * items vector passed through unchanged. The group is therefore named by whatever the caller put
 * first. Clearing is the one exception: it sends a single group name through exec_string_command.
 */
#include "script/key_group_commands.h"

#include "formats/command_ids.h"
#include "script/exec_calls.h"

void issue_set_key_group(const std::vector<std::string>& items) {
    exec_string_list_command(COMMAND_SET_KEY_GROUP, items);
}

void issue_clear_key_group(const std::string& group) {
    exec_string_command(COMMAND_CLEAR_KEY_GROUP, group);
}

void issue_add_key_group(const std::vector<std::string>& items) {
    exec_string_list_command(COMMAND_ADD_KEY_GROUP, items);
}

void issue_remove_key_group(const std::vector<std::string>& items) {
    exec_string_list_command(COMMAND_REMOVE_KEY_GROUP, items);
}

void issue_toggle_key_group(const std::vector<std::string>& items) {
    exec_string_list_command(COMMAND_TOGGLE_KEY_GROUP, items);
}

void issue_copy_key_group(const std::vector<std::string>& items) {
    exec_string_list_command(COMMAND_COPY_KEY_GROUP, items);
}

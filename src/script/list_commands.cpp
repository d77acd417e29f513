/*
 * Puts the string and string-list commands into the handler tables and gives other code helpers
 * that issue commands. SetStrings passes each item on its own to set_string_item.
 * SetTransitionParams seeds a state with the current transition times, lets
 * parse_transition_params change the times its items name, and writes both back. set_ui_string
 * builds one "key: text" item and sends it through SetStrings, so UI text set from code takes the
 * same path as UI text set from a script.
 */
#include "script/list_commands.h"

#include <iterator>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/key_groups.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/programs.h"
#include "formats/settings.h"
#include "gfx/ui_strings.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/command_set_exec.h"
#include "script/exec_calls.h"
#include "script/state_params.h"
#include "script/view_params.h"

namespace {

using string_list = std::vector<std::string>;

void clear_key_group_command(const std::string& group) {
    clear_key_group(group);
}

// Items are set in list order, and an empty list sets nothing.
void set_strings_command(const string_list& items) {
    for (const std::string& item : items) set_string_item(item);
}

void register_string_commands() {
    set_command_handler<std::string>(COMMAND_EXEC_COMMAND_SET, exec_command_set);
    set_command_handler<std::string>(COMMAND_CLEAR_KEY_GROUP, clear_key_group_command);
}

void register_item_commands() {
    set_command_handler<string_list>(COMMAND_SET_STRINGS, set_strings_command);
    set_command_handler<string_list>(COMMAND_COPY_STRINGS, cmd_copy_strings);
    set_command_handler<string_list>(COMMAND_SET_TRANSITION_PARAMS, cmd_set_transition_params);
}

}  // namespace

void cmd_set_transition_params(const std::vector<std::string>& items) {
    // Both times are read and written back under one hold of the scene lock, so a change made
    // between the read and the write cannot be lost.
    const std::lock_guard lock(scene_lock());
    // The current times are the starting point, so a time that no item names keeps its value: with
    // the items {"DT1:2"}, only acceleration_time changes.
    kvl_state_object times;
    times.acceleration_time = transition_dt1;
    times.deceleration_time = transition_dt2;
    times = parse_transition_params(items, times);
    transition_dt1 = times.acceleration_time;
    transition_dt2 = times.deceleration_time;
}

void issue_landing_init() {
    exec_command_no_param(COMMAND_LANDING_INIT);
}

void issue_landing_site_to_default() {
    exec_command_no_param(COMMAND_SET_LANDING_SITE_TO_DEFAULT);
}

void issue_set_landing_site(const std::string& key) {
    exec_string_command(COMMAND_SET_LANDING_SITE, key);
}

void set_ui_string(std::string_view key, std::string_view text) {
    std::string item(key);
    // Example: the key "menu.1" with the text "Sky" gives the item "menu.1: Sky".
    item.append(": ").append(text);
    exec_string_list_command(COMMAND_SET_STRINGS, {item});
}

void add_program_menu_texts() {
    const std::lock_guard lock(scene_lock());
    // The program list is read under the scene lock, so it cannot change while its titles are
    // being issued.
    const std::vector<kvl_program>& programs = program_list();
    for (size_t n = 0; n < programs.size(); ++n)
        set_ui_string(program_menu_key(int(n)), programs[n].menu_title);
}

void register_list_commands() {
    register_string_commands();
    register_item_commands();
}

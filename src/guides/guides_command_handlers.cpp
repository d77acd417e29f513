/*
 * Registers the guide commands with the command engine. Two commands take no parameters, six take
 * string lists, and the key-group commands are registered through their own function.
 */
#include "guides/guides_command_handlers.h"

#include <string>
#include <vector>

#include "formats/command_ids.h"
#include "guides/asterism_commands.h"
#include "guides/key_group_members.h"
#include "guides/name_refresh.h"
#include "guides/places.h"
#include "guides/subtitles.h"
#include "script/command_handlers.h"

void register_guides_command_handlers() {
    using string_list = std::vector<std::string>;
    set_no_param_handler(COMMAND_CLEAR_PLACES, clear_places);
    set_no_param_handler(COMMAND_REFRESH, rebuild_lists_and_orbits);
    // String-list handlers get their parameters parsed by the engine as a vector of strings.
    set_command_handler<string_list>(COMMAND_SET_PLACE, cmd_set_place);
    set_command_handler<string_list>(COMMAND_SET_ALL_PLACES, cmd_set_all_places);
    set_command_handler<string_list>(COMMAND_REMOVE_PLACES, cmd_remove_places);
    set_command_handler<string_list>(COMMAND_DEF_ASTERISM_COLLECTION, cmd_def_asterism_collection);
    set_command_handler<string_list>(COMMAND_SET_SUBTITLE, cmd_set_subtitle);
    set_command_handler<string_list>(COMMAND_DELETE_SUBTITLE_WINDOWS, cmd_delete_subtitle_windows);
    register_key_group_command_handlers();
}

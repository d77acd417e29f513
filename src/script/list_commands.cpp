#include "script/list_commands.h"

#include <iterator>
#include <mutex>

#include "formats/command_ids.h"
#include "formats/file_open.h"
#include "formats/key_data.h"
#include "formats/key_groups.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/paths.h"
#include "formats/settings.h"
#include "formats/switch_ids.h"
#include "gfx/ui_strings.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/command_services.h"
#include "script/command_set_exec.h"
#include "script/exec_calls.h"
#include "script/media_commands.h"
#include "script/redraw.h"
#include "script/scale_commands.h"
#include "script/selection.h"
#include "script/sequences.h"
#include "script/state_params.h"
#include "script/submodes.h"
#include "script/switches.h"
#include "script/view_params.h"

namespace {

using string_list = std::vector<std::string>;

void start_sequence_command(const std::string& name) {
    enter_submode(SUBMODE_SEQUENCE);
    start_sequence(name);
}

void clear_key_group_command(const std::string& group) {
    clear_key_group(group);
}

void load_asterism_file_command(const std::string& name) {
    if (stays_inside_directory(name)) command_effect_calls.cmd_load_asterism_file(name);
}

void set_landing_site_command(const std::string& key) {
    command_effect_calls.set_landing_site(key);
}

void set_strings_command(const string_list& items) {
    for (const std::string& item : items) set_string_item(item);
}

void remove_places_command(const string_list& items) {
    if (items.size() >= 2) command_effect_calls.cmd_remove_places(items);
}

// The table entries that only pass the items on, through the seam as it is when they run.
template <void (*command_effect_services::*Entry)(const string_list&)>
void pass_items(const string_list& items) {
    (command_effect_calls.*Entry)(items);
}

void register_string_commands() {
    set_command_handler<std::string>(COMMAND_EXEC_COMMAND_SET, exec_command_set);
    set_command_handler<std::string>(COMMAND_START_SEQUENCE, start_sequence_command);
    set_command_handler<std::string>(COMMAND_CLEAR_KEY_GROUP, clear_key_group_command);
    set_command_handler<std::string>(COMMAND_LOAD_PLACE_FILE, load_place_file_command);
    set_command_handler<std::string>(COMMAND_LOAD_ASTERISM_FILE, load_asterism_file_command);
    set_command_handler<std::string>(COMMAND_SET_LANDING_SITE, set_landing_site_command);
    set_command_handler<std::string>(COMMAND_OPEN_MEDIA_FILE, open_media_file_command);
}

void register_item_commands() {
    set_command_handler<string_list>(COMMAND_SET_KEY_GROUP, set_key_group_items);
    set_command_handler<string_list>(COMMAND_ADD_KEY_GROUP, add_key_group_items);
    set_command_handler<string_list>(COMMAND_REMOVE_KEY_GROUP, remove_key_group_items);
    set_command_handler<string_list>(COMMAND_TOGGLE_KEY_GROUP, toggle_key_group_items);
    set_command_handler<string_list>(COMMAND_SET_STRINGS, set_strings_command);
    set_command_handler<string_list>(COMMAND_COPY_STRINGS, cmd_copy_strings);
    set_command_handler<string_list>(COMMAND_SET_PLACE, pass_items<&command_effect_services::cmd_set_place>);
    set_command_handler<string_list>(COMMAND_SET_ALL_PLACES,
                                     pass_items<&command_effect_services::cmd_set_all_places>);
    set_command_handler<string_list>(COMMAND_REMOVE_PLACES, remove_places_command);
    set_command_handler<string_list>(COMMAND_DEF_ASTERISM_COLLECTION,
                                     pass_items<&command_effect_services::cmd_def_asterism_collection>);
    set_command_handler<string_list>(COMMAND_SET_SUBTITLE,
                                     pass_items<&command_effect_services::cmd_set_subtitle>);
    set_command_handler<string_list>(COMMAND_DELETE_SUBTITLE_WINDOWS,
                                     pass_items<&command_effect_services::cmd_delete_subtitle_windows>);
    set_command_handler<string_list>(COMMAND_SET_TRANSITION_PARAMS, cmd_set_transition_params);
    set_command_handler<string_list>(COMMAND_SET_OUTPUT_FRAMES_PARAMS,
                                     pass_items<&command_effect_services::set_output_frames_params>);
    set_command_handler<string_list>(COMMAND_SET_PLANETARIUM_VIEW,
                                     pass_items<&command_effect_services::cmd_set_planetarium_view>);
}

}  // namespace

void cmd_set_transition_params(const std::vector<std::string>& items) {
    const std::lock_guard lock(scene_lock());
    kvl_state_object times;
    times.acceleration_time = transition_dt1;
    times.deceleration_time = transition_dt2;
    times = parse_transition_params(items, times);
    transition_dt1 = times.acceleration_time;
    transition_dt2 = times.deceleration_time;
}

void load_place_file_command(const std::string& name) {
    if (!stays_inside_directory(name)) return;
    const std::string path = make_path(directories[DIR_DATA], name);
    if (const unique_file file{fopen_utf8(path.c_str(), "rt")}) {
        const key_data_file_scope report(path);
        command_effect_calls.parse_places(file.get());
    } else
        report_unopened(path, "its named places are not shown");
    if (current_machine_role() == machine_role::controller) command_effect_calls.archive_places();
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
    item.append(": ").append(text);
    exec_string_list_command(COMMAND_SET_STRINGS, {item});
}

void reset_view_to_target() {
    issue_landing_init();
    set_scale_command(command_effect_calls.object_view_distance(get_mode(TARGET)));
    exec_float_command(COMMAND_SET_STAR_BRIGHTNESS_FACTOR, 1.0f);
    for (const std::string& key : command_effect_calls.spacecraft_keys())
        if (is_selected(key)) exec_string_command(COMMAND_REMOVE_SELECTION, key);
    cache_image_popup_switch();
    if (current_machine_role() != machine_role::display_machine) request_redraw();
}

void cache_image_popup_switch() {
    const bool on = is_switch_on(SWITCH_IMAGE_POPUP);
    const std::lock_guard lock(scene_lock());
    for (scale_threshold& threshold : image_popup_thresholds) threshold.armed = on;
}

void register_list_commands() {
    register_string_commands();
    register_item_commands();
}

/*
 * Carries out a chosen menu-bar or pop-up item. on_menu_command offers the id to a chain of
 * handlers in a fixed order, and the first one that claims it acts. The handlers look the id up in
 * the keyword tables, in the run-time ranges of spacecraft, languages and landing sites, in the
 * bar's name maps, or among the fixed dialog ids. Whatever is looked up under a lock is copied out
 * first, and the commands run after the lock is released.
 */
#include "ui/menu_commands.h"

#include <cstdio>
#include <mutex>
#include <optional>

#include "display/menu_keyword_tables.h"
#include "formats/command_ids.h"
#include "formats/locks.h"
#include "formats/modes.h"
#include "formats/printable_text.h"
#include "gfx/languages.h"
#include "platform/messages.h"
#include "scene/locations.h"
#include "scene/sequence_steps.h"
#include "scene/target_change.h"
#include "script/command.h"
#include "script/command_set_guard.h"
#include "script/command_set_tables.h"
#include "script/exec_calls.h"
#include "script/menu_command_sets.h"
#include "script/mode_commands.h"
#include "script/no_param_commands.h"
#include "script/object_table.h"
#include "script/sequences.h"
#include "script/submodes.h"
#include "script/switches.h"
#include "solar/spacecraft.h"
#include "solar/view_target_change.h"
#include "ui/dialogs.h"
#include "ui/head_commands.h"
#include "ui/menu_bar.h"

namespace {

void run_commands(std::string_view name, const command_list& commands) {
    run_guarded_set(name, commands, exec_guarded);
}

// An id in the table is claimed even when no command set exists under its key; then nothing runs.
bool run_builtin_command(int id) {
    const auto found = menu_bar_command_keys().find(id);
    if (found == menu_bar_command_keys().end()) return false;
    std::optional<kvl_command_set> set;
    {
        // The set is copied under the tables lock and run after release, because running it may
        // rebuild those tables.
        const std::lock_guard lock(command_tables_lock());
        const auto entry = menu_command_sets.find(found->second);
        if (entry != menu_command_sets.end()) set = entry->second;
    }
    if (set) run_commands(found->second, set->commands);
    return true;
}

bool toggle_switch(int id) {
    const auto found = menu_bar_switches().find(id);
    if (found == menu_bar_switches().end()) return false;
    toggle_switch_bit(found->second);
    // The new bits are broadcast at once. Star-label switches also re-run the star-label command
    // so the labels follow the switch.
    broadcast_switch_bits();
    if (is_star_label_switch(found->second)) exec_command_no_param(COMMAND_STAR_LABELS);
    return true;
}

bool set_option(int id) {
    const auto found = menu_bar_options().find(id);
    if (found == menu_bar_options().end()) return false;
    exec_mode_option(found->second.mode, found->second.value);
    return true;
}

bool in_space_view() {
    return get_mode(MODE_MAIN) == MODE_MAIN_SPACE;
}

// The index into a run-time list of `count` items from `base`, at most `room` of them; -1 outside.
int list_index(int id, int base, int count, int room) {
    // For example, with base 12700, 30 items and room 100, id 12703 gives 3, and id 12730 gives -1
    // because it is past the list.
    const int n = id - base;
    return n >= 0 && n < count && n < room ? n : -1;
}

bool spacecraft_item(int id) {
    // This quick range test spans all three spacecraft blocks, from 12700 to 15699, before the key
    // list is copied.
    if (id < SPACECRAFT_TARGET_ID_BASE || id >= SPACECRAFT_SELECT_ID_BASE + SPACECRAFT_SELECT_ID_ROOM)
        return false;
    const std::vector<std::string> keys = spacecraft_keys();
    const int count = int(keys.size());
    if (const int n = list_index(id, SPACECRAFT_TARGET_ID_BASE, count, SPACECRAFT_TARGET_ID_ROOM); n >= 0) {
        // A target change applies only in the space view, but the id is still claimed elsewhere.
        if (in_space_view()) change_target_by_name(keys[size_t(n)]);
        return true;
    }
    if (const int n = list_index(id, SPACECRAFT_VIEW_TARGET_ID_BASE, count, SPACECRAFT_TARGET_ID_ROOM);
        n >= 0) {
        change_view_target_by_name(keys[size_t(n)]);
        return true;
    }
    // For example, id 15603 toggles the selection of the first spacecraft key.
    if (const int n = list_index(id, SPACECRAFT_SELECT_ID_BASE, count, SPACECRAFT_SELECT_ID_ROOM); n >= 0) {
        exec_string_command(COMMAND_TOGGLE_SELECTION, keys[size_t(n)]);
        return true;
    }
    return false;
}

bool named_item(int id) {
    // The bar's maps are copied under the bar's lock, so a rebuild during the run does not disturb
    // the lookup.
    const menu_bar_handles bar = current_menu_bar();
    // Preset ids are searched before menu-bar ids, and command sets before sequences.
    for (const auto* sets : {&bar.preset_command_set_ids, &bar.menu_bar_command_set_ids})
        if (const auto found = sets->find(id); found != sets->end()) {
            run_menu_command_set(found->second);
            return true;
        }
    for (const auto* sequences : {&bar.preset_sequence_ids, &bar.menu_bar_sequence_ids})
        if (const auto found = sequences->find(id); found != sequences->end()) {
            start_menu_sequence(found->second);
            return true;
        }
    return false;
}

bool landing_site_item(int id) {
    std::string key;
    {
        // The site count and key are read under the scene lock. The landing command runs after
        // release, through the command path.
        const std::lock_guard lock(scene_lock());
        const int n = list_index(id, LANDING_SITE_ID_BASE, location_count(), LANDING_SITE_ID_ROOM);
        if (n < 0) return false;
        key = location_key_at(n);
    }
    exec_string_command(COMMAND_SET_LANDING_SITE, key);
    return true;
}

void close_window(window_handle window) {
    // The exit item posts a close message to the window instead of closing it here, so the usual
    // close handling runs.
    message m;
    m.window = window;
    m.kind = message_kind::close;
    post_message(m);
}

bool fixed_item(window_handle window, int id) {
    switch (id) {
    case MENU_ID_SAVE_IMAGE:
        save_image_dialog();
        return true;
    case MENU_ID_SAVE_IMAGE_AT_SIZE:
        save_image_with_size();
        return true;
    case MENU_ID_LOAD_COMMANDS:
        load_commands_dialog();
        return true;
    case MENU_ID_SAVE_STATE:
        save_state_dialog();
        return true;
    case MENU_ID_EXIT:
        close_window(window);
        return true;
    case MENU_ID_LANDING_TAKEOFF:
        landing_takeoff();
        return true;
    case MENU_ID_TIME_SETTING:
        open_time_dialog();
        return true;
    case MENU_ID_ABOUT:
        open_about_box();
        return true;
    default:
        return false;
    }
}

bool target_item(int id) {
    if (const auto found = menu_bar_targets().find(id); found != menu_bar_targets().end()) {
        if (in_space_view()) change_target_by_name(found->second);
        return true;
    }
    if (const auto found = menu_bar_view_targets().find(id); found != menu_bar_view_targets().end()) {
        change_view_target_by_name(found->second);
        return true;
    }
    return false;
}

bool language_item(int id) {
    // For example, id 1002 with three languages sets the LANGUAGE mode to 2; id 1003 is not
    // claimed.
    if (id < LANGUAGE_ID_BASE || id >= LANGUAGE_ID_BASE + language_count()) return false;
    exec_mode_option(LANGUAGE, id - LANGUAGE_ID_BASE);
    return true;
}

}  // namespace

void change_target_by_name(const std::string& key) {
    const int object = find_object_index(key);
    if (object != -1) change_target(object);
}

void change_view_target_by_name(const std::string& key) {
    const int object = find_object_index(key);
    // Choosing the current target as view target is ignored.
    if (object != -1 && object != get_mode(TARGET)) turn_to_view_target(object);
}

void run_menu_command_set(const std::string& name) {
    if (std::optional<kvl_command_set> set = lookup_command_set(name)) run_commands(name, set->commands);
}

void start_menu_sequence(const std::string& name) {
    // A failure in entering the sub-mode or in starting the sequence is printed with the name made
    // printable, and is not passed on.
    try {
        enter_submode(SUBMODE_SEQUENCE);
        start_sequence(name);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Sequence %s: %s\n", printable_text(name).c_str(), e.what());
    }
}

bool on_menu_command(window_handle window, int id) {
    // The order decides which handler wins: a fixed id such as 11000 reaches fixed_item only if no
    // table or run-time range claims it first. Every claimed id returns true, even when it did
    // nothing.
    return run_builtin_command(id) || toggle_switch(id) || set_option(id) || target_item(id) ||
           language_item(id) || spacecraft_item(id) || named_item(id) || landing_site_item(id) ||
           fixed_item(window, id);
}

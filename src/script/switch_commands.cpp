/*
 * Turns the switch commands' name lists into switch ids and applies them one switch at a time
 * through set_switch_and_send. As a result, every bit changed is followed by its own broadcast
 * and, for a star-label switch, a label rebuild. An empty resolved list changes nothing, except
 * that SwitchSet still clears every bit.
 */
#include "script/switch_commands.h"

#include <cstdio>
#include <stdexcept>

#include "formats/command_ids.h"
#include "formats/key_groups.h"
#include "script/command.h"
#include "script/switch_names.h"
#include "script/switches.h"

void set_switch_and_send(int switch_id, bool on) {
    // The bit is set before the broadcast so that the sent array carries it.
    set_switch_bit(switch_id, on);
    broadcast_switch_bits();
    if (is_star_label_switch(switch_id)) kvl_command_no_param(COMMAND_STAR_LABELS).exec();
}

namespace {

void set_each(const std::vector<int>& ids, bool on) {
    for (const int id : ids) set_switch_and_send(id, on);
}

}  // namespace

void switch_on_command(const std::vector<std::string>& names) {
    set_each(resolve_key_ids(names), true);
}

void switch_off_command(const std::vector<std::string>& names) {
    set_each(resolve_key_ids(names), false);
}

void switch_toggle_command(const std::vector<std::string>& names) {
    const std::vector<int> ids = resolve_key_ids(names);
    if (ids.empty()) return;
    // The first switch's state is read once before anything changes. Example: ids {5, 7} with 5 on
    // and 7 off turns both off.
    set_each(ids, !is_switch_on(ids.front()));
}

void switch_set_command(const std::vector<std::string>& names) {
    const std::vector<int> ids = resolve_key_ids(names);
    // Clearing sends nothing; the only broadcasts come from the sets that follow.
    clear_all_switches();
    set_each(ids, true);
}

void switch_bits_command(const std::vector<char>& bytes) {
    replace_switch_bytes(bytes);
}

void copy_key_group_command(const std::vector<std::string>& names) {
    try {
        copy_key_group_items(names);
    } catch (const std::out_of_range&) {
        // %.80s caps the printed name at 80 characters.
        std::fprintf(stderr, "CopyKeyGroup: no key group \"%.80s\" to copy\n", names.front().c_str());
    }
}

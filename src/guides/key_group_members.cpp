/*
 * Runs the four key-group commands: each first changes the group, then checks every item after the
 * group name and reports those that name nothing. While checks are held, each command's items are
 * queued in `held` under held_mutex. release_key_group_checks clears the hold, takes the queue and
 * checks it in order, and later commands are checked as they run. Reports tied to a file are
 * collected per file in line_problems and given only once per (file, line, item), using `named`.
 * Reports without a file go to stderr every time.
 */
#include "guides/key_group_members.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "formats/command_ids.h"
#include "formats/key_groups.h"
#include "formats/line_problems.h"
#include "formats/printable_text.h"
#include "formats/settings.h"
#include "guides/asterisms.h"
#include "script/command.h"
#include "script/command_handlers.h"
#include "script/command_text.h"
#include "script/object_table.h"
#include "script/switch_names.h"

namespace {

// A command's items, with where it was written (file empty: no file wrote it).
struct held_items {
    std::string file;
    int line = 0;
    std::string text;
    std::vector<std::string> items;
};

// Neither mutex is held while the items are looked up: that takes the scene lock, which the callers
// may hold already.
std::mutex held_mutex;
// Starts true, so commands run before the first release are queued rather than checked.
bool holding = true;
std::vector<held_items> held;
std::mutex named_mutex;
// (file, line, item) named already: a menu item or a preset run again says nothing new.
std::set<std::tuple<std::string, int, std::string>> named;

bool first_time(const held_items& command, const std::string& item) {
    const std::lock_guard lock(named_mutex);
    // emplace reports true only on a new insertion, so a repeat of the same item at the same place
    // returns false.
    return named.emplace(command.file, command.line, item).second;
}

std::string problem_of(const std::string& item) {
    return "\"" + printable_text(item) +
           "\" names nothing: an object, asterism, switch or key group was expected";
}

void name_unknown(const held_items& command, std::map<std::string, line_problems>& files) {
    for (const std::string& item : command.items) {
        // Items that resolve are skipped, so a command with only known items reports nothing.
        if (names_something(item)) continue;
        if (command.file.empty()) {
            std::fprintf(stderr, "%s: %s\n", command.text.c_str(), problem_of(item).c_str());
            continue;
        }
        if (!first_time(command, item)) continue;
        // try_emplace constructs a file's line_problems only the first time that file is met.
        line_problems& problems = files.try_emplace(command.file, command.file).first->second;
        problems.add(command.line, command.text + ": " + problem_of(item));
    }
}

void name_all(const std::vector<held_items>& commands) {
    std::map<std::string, line_problems> files;
    for (const held_items& command : commands) name_unknown(command, files);
    // Each file's collected problems are finished once, after all commands have been gone through.
    for (auto& [file, problems] : files) problems.finish("member", "members");
}

// The items after the group name (items[0]) of a key-group command running now, checked or held.
void check_key_group_items(int command_id, const std::vector<std::string>& items) {
    // A command holding only the group name has no members to check.
    if (items.size() < 2 || current_machine_role() == machine_role::display_machine) return;
    held_items command;
    // With no running source the file stays empty, so name_unknown prints to stderr, using the
    // text rebuilt from the command id and items.
    if (const command_source* source = running_command_source()) {
        command.file = source->file;
        command.line = source->line;
        command.text = source->text;
    } else {
        command.text = command_text(command_id, items);
    }
    command.items.assign(items.begin() + 1, items.end());
    {
        const std::lock_guard lock(held_mutex);
        if (holding) {
            held.push_back(std::move(command));
            return;
        }
    }
    name_all({command});
}

void set_key_group_command(const std::vector<std::string>& items) {
    // The group changes first and the check only reports, so an unknown item is still applied.
    set_key_group_items(items);
    check_key_group_items(COMMAND_SET_KEY_GROUP, items);
}

void add_key_group_command(const std::vector<std::string>& items) {
    add_key_group_items(items);
    check_key_group_items(COMMAND_ADD_KEY_GROUP, items);
}

void remove_key_group_command(const std::vector<std::string>& items) {
    remove_key_group_items(items);
    check_key_group_items(COMMAND_REMOVE_KEY_GROUP, items);
}

void toggle_key_group_command(const std::vector<std::string>& items) {
    toggle_key_group_items(items);
    check_key_group_items(COMMAND_TOGGLE_KEY_GROUP, items);
}

}  // namespace

bool names_something(const std::string& key) {
    // Any one match is enough. The asterism keys are looked up last.
    if (find_object_index(key) >= 0 || switch_id_of(key) >= 0 || key_group_exists(key)) return true;
    return is_asterism_key(key);
}

void register_key_group_command_handlers() {
    set_command_handler<std::vector<std::string>>(COMMAND_SET_KEY_GROUP, set_key_group_command);
    set_command_handler<std::vector<std::string>>(COMMAND_ADD_KEY_GROUP, add_key_group_command);
    set_command_handler<std::vector<std::string>>(COMMAND_REMOVE_KEY_GROUP, remove_key_group_command);
    set_command_handler<std::vector<std::string>>(COMMAND_TOGGLE_KEY_GROUP, toggle_key_group_command);
}

void hold_key_group_checks() {
    const std::lock_guard lock(held_mutex);
    holding = true;
}

void release_key_group_checks() {
    std::vector<held_items> commands;
    {
        const std::lock_guard lock(held_mutex);
        holding = false;
        // The swap empties `held` under the lock, and the queued commands are checked after the
        // lock is released.
        commands.swap(held);
    }
    name_all(commands);
}

/*
 * Holds the selection as a sorted set of keys under its own mutex and routes every change through
 * set_selection, which expands group names and marks the set changed. update_selection_flags
 * consumes that mark to refresh the catalogue records. The issue_ functions send changes as
 * commands instead of applying them here.
 */
#include "script/selection.h"

#include <mutex>
#include <set>

#include "formats/command_ids.h"
#include "formats/key_groups.h"
#include "formats/locks.h"
#include "script/command.h"
#include "script/selection_files.h"

namespace {

std::set<std::string, std::less<>> selection;
std::mutex selection_lock;

// The members of the group of that name, or the key itself.
key_group keys_named_by(const std::string& key) {
    // The scene lock guards the key groups; it is released before set_selection takes
    // selection_lock, so the two are never held together.
    const std::lock_guard lock(scene_lock());
    if (key_group_exists(key)) return get_key_group(key);
    return {key};
}

}  // namespace

bool is_selected(const std::string& key) {
    const std::lock_guard lock(selection_lock);
    return selection.contains(key);
}

void insert_selection_key(const std::string& key) {
    const std::lock_guard lock(selection_lock);
    selection.insert(key);
}

void set_selection(const std::string& key, bool on) {
    const key_group keys = keys_named_by(key);
    {
        const std::lock_guard lock(selection_lock);
        for (const std::string& each : keys) {
            if (on)
                selection.insert(each);
            else
                selection.erase(each);
        }
    }
    mark_selection_changed();
}

void clear_selection() {
    {
        const std::lock_guard lock(selection_lock);
        selection.clear();
    }
    mark_selection_changed();
}

std::vector<std::string> selected_keys() {
    const std::lock_guard lock(selection_lock);
    // A copy in the set's sorted order, so the caller iterates it without the lock.
    return {selection.begin(), selection.end()};
}

// The mark is taken before the tables refresh, so that a change made meanwhile on another thread is
// refreshed by the next call rather than lost.
void update_selection_flags() {
    if (!take_selection_changed()) return;
    selection_refresh_calls.refresh_small_bodies();
    selection_refresh_calls.refresh_s_stars();
    selection_refresh_calls.refresh_maser_sources();
}

void select_if_unselected(const std::string& key) {
    if (!is_selected(key)) set_selection(key, true);
}

void deselect_if_selected(const std::string& key) {
    if (is_selected(key)) set_selection(key, false);
}

void replace_selection(const std::vector<std::string>& keys) {
    // Each key's set_selection marks the set changed again; an empty list still leaves it marked
    // by the clear.
    clear_selection();
    for (const std::string& key : keys) set_selection(key, true);
}

void issue_add_selection(const std::string& key) {
    // The test runs on this machine before the command is issued, so an already selected key sends
    // nothing to the display machines.
    if (!is_selected(key)) exec_guarded(kvl_command<std::string>(COMMAND_ADD_SELECTION, key));
}

void issue_toggle_selection(const std::string& key) {
    exec_guarded(kvl_command<std::string>(COMMAND_TOGGLE_SELECTION, key));
}

void issue_add_selections(const std::vector<std::string>& keys) {
    exec_guarded(kvl_command<std::vector<std::string>>(COMMAND_ADD_SELECTIONS, keys));
}

void issue_remove_selections(const std::vector<std::string>& keys) {
    exec_guarded(kvl_command<std::vector<std::string>>(COMMAND_REMOVE_SELECTIONS, keys));
}

void issue_toggle_selections(const std::vector<std::string>& keys) {
    exec_guarded(kvl_command<std::vector<std::string>>(COMMAND_TOGGLE_SELECTIONS, keys));
}

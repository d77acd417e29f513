/*
 * Keeps both slots' command sets and sequences in name-keyed maps, with name lists in storage
 * order, all behind command_tables_lock(). Writers replace or clear one slot's entries. Readers
 * get copies made under the lock, so a set's commands run with the lock released and survive a
 * refill of the tables. Look-ups by name try slot 0 before slot 1.
 */
#include "script/command_set_tables.h"

#include <mutex>
#include <stdexcept>

#include "formats/locks.h"
#include "script/command_set_guard.h"
#include "script/sequences.h"

std::map<std::string, kvl_command_set, std::less<>> command_set_tables[COMMAND_SET_SLOTS];
std::map<std::string, kvl_sequence, std::less<>> sequence_tables[COMMAND_SET_SLOTS];
std::vector<std::string> command_set_names[COMMAND_SET_SLOTS];
std::vector<std::string> sequence_names[COMMAND_SET_SLOTS];

namespace {

bool valid_slot(int slot) {
    return slot >= 0 && slot < COMMAND_SET_SLOTS;
}

// The entry, or null; the caller holds the lock.
template <class Table>
const typename Table::mapped_type* find_in(const Table& table, std::string_view name) {
    const auto found = table.find(name);
    return found != table.end() ? &found->second : nullptr;
}

template <class Table>
typename Table::mapped_type copy_from_slot(const Table (&tables)[COMMAND_SET_SLOTS], int slot,
                                           std::string_view name) {
    // An invalid slot and a missing name both throw std::out_of_range, which run_command_set takes
    // as "try the next slot".
    const std::lock_guard lock(command_tables_lock());
    const auto* entry = valid_slot(slot) ? find_in(tables[slot], name) : nullptr;
    if (!entry) throw std::out_of_range("no such command set or sequence");
    return *entry;
}

int name_count(const std::vector<std::string> (&names)[COMMAND_SET_SLOTS], int slot) {
    const std::lock_guard lock(command_tables_lock());
    return valid_slot(slot) ? int(names[slot].size()) : 0;
}

std::string name_at(const std::vector<std::string> (&names)[COMMAND_SET_SLOTS], int slot, int index) {
    const std::lock_guard lock(command_tables_lock());
    // A negative or too-large index gives the empty string instead of throwing.
    if (!valid_slot(slot) || index < 0 || size_t(index) >= names[slot].size()) return {};
    return names[slot][size_t(index)];
}

}  // namespace

void store_command_set(int slot, const std::string& name, const kvl_command_set& set) {
    if (!valid_slot(slot)) return;
    const std::lock_guard lock(command_tables_lock());
    command_set_tables[slot][name] = set;
    // Listed even when the name was already stored, so a redefined name shows twice in the names
    // while the map keeps only the latest set.
    command_set_names[slot].push_back(name);
}

void store_sequence(int slot, const std::string& name, const kvl_sequence& sequence) {
    if (!valid_slot(slot)) return;
    const std::lock_guard lock(command_tables_lock());
    sequence_tables[slot][name] = sequence;
    sequence_names[slot].push_back(name);
}

void clear_command_set_slot(int slot) {
    if (!valid_slot(slot)) return;
    const std::lock_guard lock(command_tables_lock());
    command_set_tables[slot].clear();
    command_set_names[slot].clear();
}

void clear_sequence_slot(int slot) {
    if (!valid_slot(slot)) return;
    // Before the tables' lock: the sequence lock comes first.
    forget_running_sequence();
    const std::lock_guard lock(command_tables_lock());
    sequence_tables[slot].clear();
    sequence_names[slot].clear();
}

std::optional<kvl_command_set> lookup_command_set(std::string_view name) {
    const std::lock_guard lock(command_tables_lock());
    // Array order makes slot 0, the state file's, win over slot 1.
    for (const auto& table : command_set_tables)
        if (const kvl_command_set* set = find_in(table, name)) return *set;
    return std::nullopt;
}

kvl_command_set find_command_set(std::string_view name) {
    std::optional<kvl_command_set> set = lookup_command_set(name);
    // Empty message; callers get only the exception type.
    if (!set) throw std::invalid_argument("");
    return std::move(*set);
}

// The set's commands run outside the lock, on the copy.
bool run_command_set(std::string_view name) {
    // Each slot is looked up separately, each under its own lock, so the tables may change between
    // the two look-ups.
    for (int slot = 0; slot < COMMAND_SET_SLOTS; ++slot) {
        kvl_command_set set;
        try {
            set = command_set_in_slot(slot, name);
        } catch (const std::out_of_range&) {
            continue;
        }
        // A set that fails is named with the command's reason; the next slot's set of that name runs
        // instead.
        try {
            // Returns whatever this run gives, so a set the guard cut short returns false without
            // trying slot 1; only an exception moves on. For example, slot 0's set throwing at its
            // third command leaves two commands run and one stderr line, then slot 1's set of that
            // name runs from its start.
            return run_guarded_set(name, set.commands, exec_command_plain);
        } catch (...) {
            report_stopped_set(name, std::current_exception());
        }
    }
    return false;
}

void exec_state_command_set() {
    // Its result is dropped; a missing STATE set does nothing.
    run_command_set("STATE");
}

int command_set_name_count(int slot) {
    return name_count(command_set_names, slot);
}

std::string command_set_name_at(int slot, int index) {
    return name_at(command_set_names, slot, index);
}

kvl_command_set command_set_in_slot(int slot, std::string_view name) {
    return copy_from_slot(command_set_tables, slot, name);
}

int sequence_name_count(int slot) {
    return name_count(sequence_names, slot);
}

std::string sequence_name_at(int slot, int index) {
    return name_at(sequence_names, slot, index);
}

kvl_sequence sequence_in_slot(int slot, std::string_view name) {
    return copy_from_slot(sequence_tables, slot, name);
}

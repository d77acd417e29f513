#pragma once
// The command sets and sequences of command-definition files, in two slots: slot 0 holds the blocks
// of the last loaded state file, slot 1 those of the program's files. A name is looked up in slot 0
// first, so a state file can override a set or sequence of the program. Names are exact.
//
// The tables are refilled while sets may run on other threads (program change, language reload,
// state load). Every rebuild and look-up holds command_tables_lock() (formats/locks.h), and a look-up
// hands out a copy, whose commands stay alive for as long as the copy runs.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/command_set.h"

enum command_set_slot { STATE_FILE_SLOT = 0, PROGRAM_SLOT = 1, COMMAND_SET_SLOTS = 2 };

// Changed and read under command_tables_lock().
extern std::map<std::string, kvl_command_set, std::less<>> command_set_tables[COMMAND_SET_SLOTS];
extern std::map<std::string, kvl_sequence, std::less<>> sequence_tables[COMMAND_SET_SLOTS];
// The names in the order their blocks were stored; a redefined name is listed again.
extern std::vector<std::string> command_set_names[COMMAND_SET_SLOTS];
extern std::vector<std::string> sequence_names[COMMAND_SET_SLOTS];

// Created or replaced, and the name listed. A slot outside the two changes nothing.
void store_command_set(int slot, const std::string& name, const kvl_command_set& set);
void store_sequence(int slot, const std::string& name, const kvl_sequence& sequence);
void clear_command_set_slot(int slot);
// Also leaves no sequence running, without its at-exit commands.
void clear_sequence_slot(int slot);

// Slot 0, else slot 1; nothing when neither holds the name.
std::optional<kvl_command_set> lookup_command_set(std::string_view name);
// The same; a name that neither slot holds throws std::invalid_argument.
kvl_command_set find_command_set(std::string_view name);
// Slot 0, then slot 1: the set of that name runs, every command in order, under the nesting guard of
// command_set_guard.h; when the look-up or a command throws, the rest of that set is skipped and the
// next slot is tried. True when a slot completed its run; false also when the guard cut it short.
bool run_command_set(std::string_view name);
// The set "STATE", as run_command_set runs it.
void exec_state_command_set();

// What the menu bar lists, by slot: the names in order, and what a name holds. A slot outside the
// two has no names; a name the slot lacks throws std::out_of_range.
int command_set_name_count(int slot);
std::string command_set_name_at(int slot, int index);  // "" outside the list
kvl_command_set command_set_in_slot(int slot, std::string_view name);
int sequence_name_count(int slot);
std::string sequence_name_at(int slot, int index);
kvl_sequence sequence_in_slot(int slot, std::string_view name);

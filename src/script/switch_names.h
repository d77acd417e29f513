#pragma once
// The names of the display switches, as switch commands, menu items and state files write them, and
// the resolution of a list of names (or key-group names) into switch ids. Names are exact.
#include <map>
#include <string>
#include <string_view>
#include <vector>

extern const std::map<std::string, int, std::less<>> switch_name_table;

// -1 for a name that is no switch.
int switch_id_of(std::string_view name);
// The name of a switch id; std::invalid_argument for an id that has none.
std::string switch_name(int switch_id);
// Each name in order: a key group (system groups first, then user groups) gives the ids of its
// members, any other name its own id. Names and members that are no switch are skipped.
std::vector<int> resolve_key_ids(const std::vector<std::string>& names);

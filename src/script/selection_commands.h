#pragma once
// The selection commands 13 to 18, each per name: a key-group name stands for its members.
#include <string>
#include <vector>

void add_selection_command(const std::string& name);     // 13
void remove_selection_command(const std::string& name);  // 14
void toggle_selection_command(const std::string& name);  // 15
// 16, 17: a plain key only when it changes state; a group name always (and the set is marked changed).
void add_selections_command(const std::vector<std::string>& names);
void remove_selections_command(const std::vector<std::string>& names);
void toggle_selections_command(const std::vector<std::string>& names);  // 18

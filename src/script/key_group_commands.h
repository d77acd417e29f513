#pragma once
// The key-group commands executed through the command engine, so that display machines follow:
// items[0] names the group, the rest are the items.
#include <string>
#include <vector>

void issue_set_key_group(const std::vector<std::string>& items);
void issue_clear_key_group(const std::string& group);
void issue_add_key_group(const std::vector<std::string>& items);
void issue_remove_key_group(const std::vector<std::string>& items);
void issue_toggle_key_group(const std::vector<std::string>& items);
void issue_copy_key_group(const std::vector<std::string>& items);

#pragma once
// The commands whose value is text: one string (a name, a key, a file name, a time span) or a list
// of strings ("Key:Value" items or names). Most hand the value to the subsystem that owns what it
// names; the strings, transition times and the key groups that are emptied are changed here (the
// key-group commands that take members are guides', which can tell a member that names nothing). A
// file name from a script or a peer is used only when it stays inside the directory it is joined to.
#include <string>
#include <string_view>
#include <vector>

// "SetTransitionParams": "DT1" and "DT2" items set the transition times; an item that does not read,
// or a time that is negative or not finite, is skipped and the others still apply.
void cmd_set_transition_params(const std::vector<std::string>& items);

// Commands issued from code, so that the display machines follow.
void issue_landing_init();
void issue_landing_site_to_default();
void issue_set_landing_site(const std::string& key);
// The UI text of `key` set through SetStrings ("key: text").
void set_ui_string(std::string_view key, std::string_view text);
// The menu title of every program as the UI text of its program_menu_key, after the list was read.
void add_program_menu_texts();

// The string and string-list commands of this file put into the handler tables. Start-up only.
void register_list_commands();

#pragma once
// The key-group commands (SetKeyGroup, AddKeyGroup, RemoveKeyGroup, ToggleKeyGroup), and the members
// of theirs that name nothing. An item that is the key of no object, asterism, switch or key group is
// named on stderr once, with the place of the command, and the command goes on with the rest (the
// item stays in the group and resolves to nothing, as it always did). A member may name what loads
// after its group is defined, so while a program starts the items are held and checked once it has
// started; from then on each command's items are checked as it runs. A display machine checks
// nothing: its controller has named them.
#include <string>

// The four commands' handlers put into the command engine's tables.
void register_key_group_command_handlers();

bool names_something(const std::string& key);

// Held from here until release; release checks what was held, in order, and checks at once after.
// Held at first: nothing is loaded before the program starts.
void hold_key_group_checks();
void release_key_group_checks();

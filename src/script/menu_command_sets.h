#pragma once
// The command sets of the current program's menu files, by exact name. The menu build empties and
// refills the table; the menu item runner looks here before the command-set tables. Read and
// changed under command_tables_lock() (formats/locks.h).
#include <functional>
#include <map>
#include <string>

#include "formats/key_value_groups.h"
#include "formats/line_problems.h"
#include "script/command_set.h"

extern std::map<std::string, kvl_command_set, std::less<>> menu_command_sets;

// Each named "<NAME>" group of one menu file becomes the set of that name: every entry that is a
// command line that converts adds its command; the others add nothing and are named in `problems`
// when given. A group that gives no command leaves an older set of its name in place.
void define_command_sets(const key_value_groups& groups, line_problems* problems = nullptr);

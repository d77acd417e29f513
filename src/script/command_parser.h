#pragma once
// One command line of a script, "Name(arguments)", made into a command appended to a list. The name
// is found in the script command table without regard to ASCII letter case; the argument text,
// already cut out and trimmed, is converted by the row's parameter type. Nothing is executed here.
#include <string_view>

#include "script/command_set.h"
#include "script/command_table.h"

// Appends the command of `row` built from `arguments`, which carries `source`. in_sequence: read
// inside a DefSequence block, where ChangeTarget and ChangeViewTarget set their mode at once. Text
// that does not convert, a string left open, a value the command cannot take (command_limits.h), a
// name or keyword that names nothing and a parameter type without a script form throw
// std::invalid_argument whose message says what was expected, and the list stays as it was.
void parse_command_line(kvl_command_set& set, const command_bind& row, std::string_view arguments,
                        bool in_sequence, std::shared_ptr<const command_source> source = nullptr);
// The same for the first row of that name; an unknown name or a text that does not convert adds
// nothing and raises nothing. Other exceptions pass.
void parse_command_into_set(kvl_command_set& set, std::string_view name, std::string_view arguments,
                            bool in_sequence);

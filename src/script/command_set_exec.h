#pragma once
// "ExecCommandSet": the command set of that name run by its commands' own exec, slot 0 before slot
// 1 (command_set_tables.h), under the nesting guard of command_set_guard.h.
#include <string>

// The first slot that holds the name runs its set; nothing when neither does. An exception of one of
// its commands ends that set's run (the commands before it have run) and goes no further.
void exec_command_set(const std::string& name);

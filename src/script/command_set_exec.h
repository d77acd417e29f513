#pragma once
// "ExecCommandSet": the command set of that name run by its commands' own exec, slot 0 before slot
// 1 (command_set_tables.h). Sets that run sets are followed this deep, and no more than this many
// commands run for one outer set, so that a set that calls itself, directly or through others, ends
// with a message instead of overflowing the stack or running forever.
#include <string>

inline constexpr int MAX_EXEC_SET_NESTING = 16;
inline constexpr long MAX_COMMANDS_PER_EXEC_SET = 1000000;

// The first slot that holds the name runs its set; nothing when neither does. An exception of one of
// its commands ends that set's run (the commands before it have run) and goes no further.
void exec_command_set(const std::string& name);
